#pragma once

#include "core/job/SourceRow.h"

#include <vector>

// Gives every row its place in the order of each sort key: names and
// extensions ignoring case, sizes and creation days as numbers.
void placeRows(std::vector<SourceRow> &rows);

// Row numbers in the stable order of the rows' places for `key`,
// ascending or descending: rows with equal keys keep their order. Linear
// in the number of rows and places.
std::vector<int> sortedOrder(const std::vector<SourceRow> &rows, SortKey key, bool descending);
