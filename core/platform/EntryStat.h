#pragma once

// Reading one entry's kind, identity, size and date: shared by the folder
// listing and the open folder a run works in.

#include "core/platform/FileSystem.h"

struct stat;

namespace fs {

// Fills `entry` for the entry `name` of the open folder `dirFd`, or of the
// current folder for AT_FDCWD. `followFirst` reads the entry a path leads
// to (a folder the user chose through a link); otherwise the entry itself
// is read, and a link's target only for its size and date.
// False with errno set when there is no such entry.
bool statEntry(int dirFd, const char *name, bool followFirst, EntryData &entry);

FileId fileIdOf(const struct stat &st);
EntryKind kindOf(unsigned mode);

// Kind, identity and birth time of the entry `name` itself, with one
// statx; false with errno set when there is no such entry.
bool identifyEntry(int dirFd, const char *name, EntryData &entry);

// Whether the birth times of the entries of the open folder `dirFd` tell
// an entry from another that took its inode number. Not on an overlay mount
// (containers, live systems): changing an entry copies it up, with a new
// birth time. Where they do not, entries read there get none (0), as on a
// file system that keeps none, and their inode tells them apart.
bool birthTimeTells(int dirFd);

} // namespace fs
