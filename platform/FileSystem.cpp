/*
 * Wraps the POSIX and Qt file calls so that failures come back as a FileResult with a readable
 * reason. Listing a folder and looking at a single path both fill a DirEntry through statEntry,
 * which leaves the reason in errno for its caller. Whole files are read and written through Qt,
 * and folders are created one path level at a time.
 */
#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileResult FileResult::failed(int error)
{
    return {false, QString::fromLocal8Bit(std::strerror(error))};
}

namespace {

bool statEntry(int dirFd, const char *name, int flags, DirEntry &entry)
{
    struct statx st;
    if (statx(dirFd, name, flags, STATX_TYPE | STATX_SIZE | STATX_BTIME | STATX_MTIME | STATX_INO, &st) != 0)
        return false;
    entry.size = static_cast<std::int64_t>(st.stx_size);
    // A copy gets a new birth time but keeps its modification time, so the
    // earlier of the two is the day the file was made.
    entry.created = (st.stx_mask & STATX_BTIME) ? std::min(st.stx_btime.tv_sec, st.stx_mtime.tv_sec)
                                                 : st.stx_mtime.tv_sec;
    entry.isFolder = S_ISDIR(st.stx_mode);
    // Major number in the upper half, minor in the lower: device 8:1 becomes 34359738369.
    entry.device = (std::uint64_t(st.stx_dev_major) << 32) | st.stx_dev_minor;
    entry.inode = st.stx_ino;
    return true;
}

} // namespace

namespace fs {

FolderListing listFolder(const QString &folder)
{
    FolderListing listing;
    DIR *dir = opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        listing.result = FileResult::failed(errno);
        return listing;
    }
    const int dirFd = dirfd(dir);
    // readdir returns null both at the end and on an error; only errno tells them apart, so it is
    // cleared before every call.
    errno = 0;
    while (dirent *d = readdir(dir)) {
        const char *name = d->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        DirEntry entry;
        entry.name = QFile::decodeName(name);
        // An entry that vanished between readdir and statx is skipped.
        if (statEntry(dirFd, name, 0, entry) || statEntry(dirFd, name, AT_SYMLINK_NOFOLLOW, entry))
            listing.entries.push_back(std::move(entry));
        errno = 0;
    }
    // Read before closedir, which may set errno itself. The entries gathered so far stay in the
    // listing.
    if (errno != 0)
        listing.result = FileResult::failed(errno);
    closedir(dir);
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const DirEntry &a, const DirEntry &b) { return a.name < b.name; });
    return listing;
}

FileResult readFile(const QString &path, QByteArray &contents)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::failed(file.errorString());
    contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileResult::failed(file.errorString());
    return FileResult::done();
}

FileResult writeFileAtomically(const QString &path, const QByteArray &contents)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::failed(file.errorString());
    if (file.write(contents) != contents.size()) {
        const QString reason = file.errorString();
        // Drops the temporary file, so whatever was at the path before stays as it was.
        file.cancelWriting();
        return FileResult::failed(reason);
    }
    if (!file.commit())
        return FileResult::failed(file.errorString());
    return FileResult::done();
}

FileResult makeFolders(const QString &path)
{
    const QByteArray target = QFile::encodeName(QDir::cleanPath(path));
    // Each "/" ends one level: "/a/b" makes "/a" at i = 2 and "/a/b" at i = 4. Starting at 1 skips
    // the root.
    for (qsizetype i = 1; i <= target.size(); ++i) {
        if (i < target.size() && target[i] != '/')
            continue;
        if (mkdir(target.left(i).constData(), 0777) != 0 && errno != EEXIST)
            return FileResult::failed(errno);
    }
    // EEXIST is also what mkdir reports for a plain file of that name, so the last level is
    // checked to be a folder.
    return isFolder(path) ? FileResult::done() : FileResult::failed(ENOTDIR);
}

FileResult lookUp(const QString &path)
{
    struct stat st;
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return FileResult::failed(errno);
    return FileResult::done();
}

// The entry's name is left as it was; only what statx reports is filled in.
FileResult statPath(const QString &path, DirEntry &entry)
{
    if (statEntry(AT_FDCWD, QFile::encodeName(path).constData(), 0, entry))
        return FileResult::done();
    return FileResult::failed(errno);
}

bool isFolder(const QString &path)
{
    struct stat st;
    return stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace fs
