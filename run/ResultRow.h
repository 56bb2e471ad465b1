#pragma once

#include <QString>

#include <array>

// One row of the result table during a run: the entry's name as it is now,
// its extension, size key and date from the source list, and its old name.
struct ResultRow
{
    enum Column { Name, Extension, SizeKey, Created, OldName, FileCount, ColumnCount };
    std::array<QString, ColumnCount> cells;

    const QString &operator[](int column) const { return cells[column]; }
    QString &operator[](int column) { return cells[column]; }
};
