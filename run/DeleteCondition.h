#pragma once

#include "job/SourceRow.h"

#include <QString>

// Whether a source row meets the delete condition: its base name, extension
// or date text (field 0, 1, 2) equals, differs from, contains or does not
// contain (relation 0 to 3) the text, ignoring case. An empty text is
// contained in every value.
bool meetsDeleteCondition(const SourceRow &row, int field, const QString &text, int relation);
