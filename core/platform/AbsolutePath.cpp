#include "core/platform/AbsolutePath.h"

#include "core/platform/FileName.h"

#include <QDir>

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace fs {

QString absolutePath(const QString &path)
{
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    // Allocated to the length of the name, however long.
    const std::unique_ptr<char, decltype(&std::free)> current(getcwd(nullptr, 0), &std::free);
    // A current folder that is gone leaves the path as it was given.
    if (!current)
        return QDir::cleanPath(path);
    return QDir::cleanPath(nameText(current.get()) + QLatin1Char('/') + path);
}

} // namespace fs
