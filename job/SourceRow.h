#pragma once

#include <QString>

#include <array>

// One row of the source list: the entry's name, extension, 12-digit size key,
// creation date text, deletion mark and displayed size.
struct SourceRow
{
    enum Column { Name, Extension, SizeKey, Created, DeleteMark, Size, ColumnCount };
    std::array<QString, ColumnCount> cells;

    const QString &operator[](int column) const { return cells[column]; }
    QString &operator[](int column) { return cells[column]; }
};
