#pragma once

#include <QString>

#include <array>
#include <cstdint>

// One row of the source list: the entry's name, extension, 12-digit size key,
// creation date text, deletion mark and displayed size.
struct SourceRow
{
    enum Column { Name, Extension, SizeKey, Created, DeleteMark, Size, ColumnCount };
    std::array<QString, ColumnCount> cells;
    // The day the creation date text shows, as a Julian day: sorting by date
    // follows the date, not its text, whatever the locale writes.
    std::int64_t createdDay = 0;

    const QString &operator[](int column) const { return cells[column]; }
    QString &operator[](int column) { return cells[column]; }
};
