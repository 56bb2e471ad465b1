#pragma once

// Moving an entry to the freedesktop trash, from the folder that holds it,
// so that it can be restored from any file manager.
//
// Not QFile::moveToTrash: it works by path, so it cannot move the entry of
// the folder a run opened and checked (a folder swapped for a link
// meanwhile would be followed), and it answers only true or false, where a
// run reports why.

#include "core/platform/FileResult.h"
#include "core/platform/FileSystem.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <memory>

namespace fs {

// Moves the entry `name` of the open folder `dirFd` (a link itself, a
// folder with everything in it) into the trash of its file system: the home
// trash under $XDG_DATA_HOME, created when missing, or $topdir/.Trash/$uid
// or $topdir/.Trash-$uid on another file system. Its .trashinfo is written
// first under a name of its own; the entry is then renamed into the trash
// without replacing anything, so it is never copied and never lost. When no
// trash will take it, the entry stays where it is and the reason is given.
FileResult moveToTrash(int dirFd, const QByteArray &name);

// The entries of the trashes, each trash read once, so that many entries
// can be brought back from it one after the other.
class TrashedEntries
{
public:
    TrashedEntries();
    ~TrashedEntries();
    TrashedEntries(const TrashedEntries &) = delete;
    TrashedEntries &operator=(const TrashedEntries &) = delete;

    // Brings the entry `entry`, moved to the trash from the open folder
    // `dirFd` as `name`, back into that folder under that name, without
    // replacing anything there, and drops its .trashinfo. `telling` says
    // what tells the entry in the trash: its inode and birth time (its kind
    // aside), or its kind and look.
    FileResult bringBack(int dirFd, const QByteArray &name, const EntryIdentity &entry, EntryTelling telling);

    struct Trash;

private:
    std::map<std::uint64_t, std::unique_ptr<Trash>> m_trashes; // by device
};

// The home trash: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash when that
// variable is not an absolute path.
QByteArray homeTrashPath();

} // namespace fs
