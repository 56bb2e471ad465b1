#pragma once

#include "core/job/NaturalOrder.h"
#include "core/job/SourceRow.h"

#include <vector>

// Gives every row its place in the order of names, extensions and sizes:
// names and extensions ignoring case, names compared as `comparison` says
// (in natural order, names equal but for leading zeros or letter case
// then follow their plain order), sizes as numbers.
void placeRows(std::vector<SourceRow> &rows, NameComparison comparison = NameComparison::Natural);

// Rows listed in the plain order of their names (as a folder listing gives
// them) put in the order the list takes them in, placed as placeRows
// places them, each told its place as listed. In natural order, names equal
// under it keep their plain order, so the order is total.
void takeInListOrder(std::vector<SourceRow> &rows, NameComparison comparison);

// Row numbers in the stable order of the rows for `key`, ascending or
// descending: rows with equal keys keep their order. Linear in the number
// of rows and places (of days, for the date).
std::vector<int> sortedOrder(const std::vector<SourceRow> &rows, SortKey key, bool descending);
