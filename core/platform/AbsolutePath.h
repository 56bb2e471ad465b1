#pragma once

#include <QString>

namespace fs {

// The path made absolute against the current folder, and cleaned of ".",
// ".." and doubled slashes as QDir::cleanPath cleans it; every byte of the
// current folder's name is kept (see fs::nameText), where QDir's own
// current path turns bytes that are not UTF-8 into U+FFFD. When the
// current folder cannot be named (it was removed), a relative path stays
// relative, and looking at it tells why.
QString absolutePath(const QString &path);

} // namespace fs
