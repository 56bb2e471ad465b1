#pragma once

#include "core/job/SourceRow.h"

#include <QString>

// One row of the result table during a run. It holds what the run changes
// and reads the rest from its source row: the extension, size key and date,
// and the old name.
struct ResultRow
{
    enum Column { Name, Extension, SizeKey, Created, OldName, FileCount, ColumnCount };

    // The name the entry has now.
    QString name;
    // Its row in the source list.
    int source = 0;
    // The entry in the folder is no longer the one listed: the run leaves
    // it alone (reported once, when found).
    bool replaced = false;

    // The text of a column, as the list shows it; `sourceRow` is the row's
    // own source row.
    QString text(int column, const SourceRow &sourceRow) const;
};
