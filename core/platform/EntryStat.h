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

// What tells the entries of the open folder `dirFd` apart.
EntryTelling entryTellingOf(int dirFd);
// Clears the birth time of an entry read in a folder where it does not tell
// (`telling`), as on a file system that keeps none: a copy-up changes it.
void keepWhatTells(EntryTelling telling, EntryData &entry);

} // namespace fs
