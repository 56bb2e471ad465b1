#pragma once

#include "core/platform/FileSystem.h"

#include <QString>

#include <array>
#include <cstdint>

// Which entry a row stands for, as intake saw it. The run checks it again
// before it deletes, renames or moves the entry, so that it never acts on
// something put in its place since.
struct EntryIdentity
{
    FileId id;
    EntryKind kind = EntryKind::File;
    std::int64_t born = 0;

    bool operator==(const EntryIdentity &) const = default;
};

inline EntryIdentity identityOf(const DirEntry &entry)
{
    return {entry.id, entry.kind, entry.born};
}

// One row of the source list: the entry's name, extension, 12-digit size key,
// creation date text, deletion mark and displayed size.
struct SourceRow
{
    enum Column { Name, Extension, SizeKey, Created, DeleteMark, Size, ColumnCount };
    std::array<QString, ColumnCount> cells;
    EntryIdentity identity;
    // The day the creation date text shows, as a Julian day: sorting by date
    // follows the date, not its text, whatever the locale writes.
    std::int64_t createdDay = 0;

    const QString &operator[](int column) const { return cells[column]; }
    QString &operator[](int column) { return cells[column]; }
};
