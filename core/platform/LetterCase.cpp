#include "core/platform/LetterCase.h"

#include "core/platform/FileName.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many entries are read for one whose name has letters.
constexpr int entriesTried = 256;

// Whether the folder `dirFd` holds an entry named exactly `name`: read
// through, since a file system that ignores case answers a lookup for
// every spelling.
// The open folder `dirFd` opened again for reading its entries; nullptr
// when it cannot be.
DIR *readingOf(int dirFd)
{
    const int fd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir && fd >= 0)
        close(fd);
    return dir;
}

bool isListed(int dirFd, const QByteArray &name)
{
    DIR *dir = readingOf(dirFd);
    if (!dir)
        return false;
    bool listed = false;
    while (const dirent *entry = readdir(dir)) {
        if (name == entry->d_name) {
            listed = true;
            break;
        }
    }
    closedir(dir);
    return listed;
}

} // namespace

namespace fs {

QString withCaseSwapped(QStringView name)
{
    QString swapped;
    swapped.reserve(name.size());
    for (const QChar c : name)
        swapped += c.isUpper() ? c.toLower() : c.isLower() ? c.toUpper() : c;
    return swapped;
}

QString nameKey(const QString &name, bool ignoresCase)
{
    return ignoresCase ? name.toCaseFolded() : name;
}

bool folderIgnoresCase(int dirFd)
{
    DIR *dir = readingOf(dirFd);
    if (!dir)
        return false;
    QByteArray probe;
    QByteArray swapped;
    for (int tried = 0; tried < entriesTried && probe.isEmpty();) {
        const dirent *entry = readdir(dir);
        if (!entry)
            break;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        ++tried;
        const QString name = nameText(entry->d_name);
        const QString other = withCaseSwapped(name);
        if (other != name) {
            probe = entry->d_name;
            swapped = nameBytes(other);
        }
    }
    closedir(dir);
    if (probe.isEmpty())
        return false;
    struct stat listed;
    struct stat asSwapped;
    if (fstatat(dirFd, swapped.constData(), &asSwapped, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (fstatat(dirFd, probe.constData(), &listed, AT_SYMLINK_NOFOLLOW) == 0 && listed.st_dev == asSwapped.st_dev
        && listed.st_ino == asSwapped.st_ino)
        return true;
    // Another inode number: another entry of that name, or one file system
    // (FUSE) giving each spelling a number of its own.
    return !isListed(dirFd, swapped);
}

bool differOnlyByCase(const QString &a, const QString &b)
{
    return a != b && nameKey(a, true) == nameKey(b, true);
}

} // namespace fs
