#pragma once

#include "platform/FileResult.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// One direct entry of a folder, as the file system reports it.
struct DirEntry
{
    QString name;
    std::int64_t size = 0;
    // Seconds since the epoch: the earlier of the birth time and the
    // modification time, or the modification time where the file system
    // keeps no birth time.
    std::int64_t created = 0;
    bool isFolder = false;
    // Which file it is, to stop a walk that a link leads back into itself.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

struct FolderListing
{
    FileResult result;
    // Every direct entry except "." and "..", in name order.
    std::vector<DirEntry> entries;
};

namespace fs {

// Lists the direct entries of a folder with one statx per entry. A link is
// listed under its own name with its target's size and date (its own when
// it dangles).
FolderListing listFolder(const QString &folder);

// Reads a whole file.
FileResult readFile(const QString &path, QByteArray &contents);

// Writes a file through a temporary file renamed into place, so a crash
// never leaves half a file behind.
FileResult writeFileAtomically(const QString &path, const QByteArray &contents);

// Creates a folder and its missing parents.
FileResult makeFolders(const QString &path);

bool isFolder(const QString &path);

// Size, date, kind and identity of the entry a path leads to.
FileResult statPath(const QString &path, DirEntry &entry);

// Whether an entry of that path exists (a dangling link does); when not,
// the reason.
FileResult lookUp(const QString &path);

} // namespace fs
