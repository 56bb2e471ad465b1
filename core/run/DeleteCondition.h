#pragma once

#include "core/job/SourceRow.h"
#include "core/run/RunSettings.h"

#include <QString>

// Whether a source row meets the delete condition: its base name, extension
// or date text equals, differs from, contains or does not contain the text,
// ignoring case. An empty text is contained in every value.
bool meetsDeleteCondition(const SourceRow &row, DeleteField field, const QString &text, DeleteRelation relation);
