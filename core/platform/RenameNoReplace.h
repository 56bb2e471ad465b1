#pragma once

// Renaming without ever replacing an entry: plain rename(2) overwrites.

namespace fs {

// Renames `from` in the folder `fromFd` to `to` in the folder `toFd`
// unless `to` exists: renameat2 with RENAME_NOREPLACE, or renameByClaiming
// where the file system refuses that flag. Returns 0 or the error.
int renameNoReplace(int fromFd, const char *from, int toFd, const char *to);

// For file systems that refuse RENAME_NOREPLACE: claims the target name
// with an entry of our own (O_EXCL or mkdir fail when the name is taken),
// then renames over that placeholder, which rename(2) replaces atomically.
// Returns 0 or the error.
int renameByClaiming(int fromFd, const char *from, int toFd, const char *to);

} // namespace fs
