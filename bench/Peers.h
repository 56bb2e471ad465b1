#pragma once

#include <QString>

// Other programs that do the same renames, started as a user would start
// them: the process start is part of their time.
namespace bench {

// Whether perl's `rename` (Debian package "rename") and `mmv` are there.
bool havePerlRename();
bool haveMmv();

// Renames every photo of the folder as the benchmark does, with perl's
// `rename` reading the names in order on its standard input.
bool perlRename(const QString &folder, int count);

// Renames every photo with mmv's pattern (a six-digit number: mmv cannot
// count).
bool mmvRename(const QString &folder);

} // namespace bench
