#pragma once

#include "core/job/SourceRow.h"

#include <QString>

#include <array>

// One row of the result table during a run: the entry's name as it is now,
// its extension, size key and date from the source list, and its old name.
struct ResultRow
{
    enum Column { Name, Extension, SizeKey, Created, OldName, FileCount, ColumnCount };
    std::array<QString, ColumnCount> cells;
    EntryIdentity identity;
    // The entry in the folder is no longer the one listed: the run leaves
    // it alone (reported once, when found).
    bool replaced = false;

    const QString &operator[](int column) const { return cells[column]; }
    QString &operator[](int column) { return cells[column]; }
};
