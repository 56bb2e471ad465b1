#pragma once

#include <QString>

// Where a folder of the program's files is: `besideProgram` in the
// program's own folder (the build tree), else `fromProgram`, a path relative
// to the program's folder (an install, under any prefix, moved or not: bin/
// beside share/), else `configured`, the absolute path of the prefix the
// build was configured with.
QString installedFolder(const QString &besideProgram, const QString &fromProgram, const QString &configured);
