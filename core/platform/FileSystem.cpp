#include "core/platform/FileSystem.h"

#include "core/platform/EntryStat.h"
#include "core/platform/FileName.h"
#include "core/platform/WorkAside.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileResult FileResult::failed(int error)
{
    return {false, QString::fromLocal8Bit(std::strerror(error)), error};
}

namespace {

bool isDotOrDotDot(const char *name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Opens a folder for reading its entries; a link the user chose as the
// folder is followed.
DIR *openFolder(const QString &folder, FileId *id)
{
    const int fd = ::open(fs::nameBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (id && fstat(fd, &st) == 0)
        *id = fs::fileIdOf(st);
    DIR *dir = fdopendir(fd);
    if (!dir)
        close(fd);
    return dir;
}

// Below this many entries a second thread costs more than the sort.
constexpr size_t sortedAsideFrom = 20000;

// Puts `entries` in `order` (the index of the entry each place takes), in
// place: a second table of a million entries would double the listing's
// room. Leaves out the entries not `present`.
void putInOrder(std::vector<ListedEntry> &entries, std::vector<char> &present, std::vector<std::uint32_t> &order)
{
    for (size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        // Follow the cycle through `start`; a place filled points to itself.
        ListedEntry held = std::move(entries[start]);
        const char heldPresent = present[start];
        size_t at = start;
        for (;;) {
            const size_t from = order[at];
            order[at] = static_cast<std::uint32_t>(at);
            if (from == start) {
                entries[at] = std::move(held);
                present[at] = heldPresent;
                break;
            }
            entries[at] = std::move(entries[from]);
            present[at] = present[from];
            at = from;
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (present[i] && kept != i)
            entries[kept] = std::move(entries[i]);
        kept += present[i] ? 1 : 0;
    }
    entries.resize(kept);
}

// Creates a new file of a name of its own beside `path`, with the mode a
// new file gets (the umask applies); its name goes to `tempName`. The name
// is short, so that it fits wherever the file's own name does.
int createTemporaryBeside(const QByteArray &path, QByteArray &tempName)
{
    const QByteArray folder = path.left(path.lastIndexOf('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = folder + ".quillet-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

QString FolderListing::nameOf(const ListedEntry &entry) const
{
    return fs::nameText(names.data() + entry.nameAt, static_cast<qsizetype>(entry.nameSize));
}

namespace fs {

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        left -= n;
    }
    return true;
}

FolderListing listFolder(const QString &folder, const ListingProgress &progress)
{
    FolderListing listing;
    DIR *dir = openFolder(folder, &listing.folder);
    if (!dir) {
        listing.result = FileResult::failed(errno);
        return listing;
    }
    std::vector<ListedEntry> &entries = listing.entries;
    std::string &names = listing.names;
    errno = 0;
    while (dirent *d = readdir(dir)) {
        const char *name = d->d_name;
        if (isDotOrDotDot(name))
            continue;
        ListedEntry entry;
        entry.nameAt = names.size();
        entry.nameSize = std::strlen(name);
        names.append(name, entry.nameSize).push_back('\0');
        entries.push_back(entry);
        errno = 0;
    }
    if (errno != 0)
        listing.result = FileResult::failed(errno);
    // Put in name order on a thread of its own while every entry is looked
    // at: a million names take most of a second to sort. The sort reads
    // only the names, the looks write only the rest.
    std::vector<std::uint32_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0U);
    const auto byName = [&listing, &order] {
        std::sort(order.begin(), order.end(), [&listing](std::uint32_t a, std::uint32_t b) {
            return fs::nameBytesLess(listing.nameBytes(listing.entries[a]), listing.nameBytes(listing.entries[b]));
        });
    };
    std::optional<WorkAside> sorting;
    if (entries.size() >= sortedAsideFrom)
        sorting.emplace(byName);
    else
        byName();
    const int dirFd = dirfd(dir);
    std::vector<char> present(entries.size());
    qsizetype looked = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        // An entry that vanished between readdir and statx is left out.
        present[i] = statEntry(dirFd, names.data() + entries[i].nameAt, false, entries[i]);
        looked += present[i];
        if (progress && !progress(looked)) {
            listing.result = FileResult::failed(ECANCELED);
            break;
        }
    }
    closedir(dir);
    if (sorting)
        sorting->wait();
    // Stopped, it holds what it looked at.
    putInOrder(entries, present, order);
    return listing;
}

FileResult listNames(const QString &folder, std::vector<NamedEntry> &entries)
{
    DIR *dir = openFolder(folder, nullptr);
    if (!dir)
        return FileResult::failed(errno);
    errno = 0;
    while (dirent *d = readdir(dir)) {
        if (isDotOrDotDot(d->d_name))
            continue;
        EntryKind kind = EntryKind::Other;
        switch (d->d_type) {
        case DT_REG:
            kind = EntryKind::File;
            break;
        case DT_DIR:
            kind = EntryKind::Folder;
            break;
        case DT_LNK:
            kind = EntryKind::Link;
            break;
        case DT_UNKNOWN: {
            struct stat st;
            if (fstatat(dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                kind = kindOf(st.st_mode);
            break;
        }
        default:
            break;
        }
        entries.push_back({QFile::decodeName(d->d_name), kind});
        errno = 0;
    }
    const FileResult result = errno == 0 ? FileResult::done() : FileResult::failed(errno);
    closedir(dir);
    return result;
}

qsizetype countEntries(const QString &folder)
{
    DIR *dir = openFolder(folder, nullptr);
    if (!dir)
        return -1;
    qsizetype count = 0;
    while (dirent *d = readdir(dir)) {
        if (!isDotOrDotDot(d->d_name))
            ++count;
    }
    closedir(dir);
    return count;
}

FileResult readFile(const QString &path, QByteArray &contents, qint64 maxBytes)
{
    // Non-blocking, so that a pipe in the file's place cannot hold us up.
    const int fd = ::open(fs::nameBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return FileResult::failed(errno);
    struct stat st;
    FileResult result;
    if (fstat(fd, &st) != 0)
        result = FileResult::failed(errno);
    else if (!S_ISREG(st.st_mode))
        result = FileResult::failed(QStringLiteral("not a regular file"));
    else if (st.st_size > maxBytes)
        result = FileResult::failed(QStringLiteral("larger than %1 bytes").arg(maxBytes));
    if (!result.ok) {
        close(fd);
        return result;
    }
    // One byte more than allowed tells a file that grew meanwhile.
    QByteArray bytes(static_cast<qsizetype>(maxBytes) + 1, Qt::Uninitialized);
    qsizetype total = 0;
    while (total < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + total, static_cast<size_t>(bytes.size() - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result = FileResult::failed(errno);
            break;
        }
        if (n == 0)
            break;
        total += n;
    }
    close(fd);
    if (result.ok && total > maxBytes)
        result = FileResult::failed(QStringLiteral("larger than %1 bytes").arg(maxBytes));
    if (result.ok) {
        bytes.truncate(total);
        contents = std::move(bytes);
    }
    return result;
}

FileResult writeFileAtomically(const QString &path, const QByteArray &contents)
{
    const QByteArray target = fs::nameBytes(QFileInfo(path).absoluteFilePath());
    QByteArray temp;
    const int fd = createTemporaryBeside(target, temp);
    if (fd < 0)
        return FileResult::failed(errno);
    // The old file's permissions carry over to the new one.
    struct stat old;
    bool ok = stat(target.constData(), &old) != 0 || fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, contents) && fdatasync(fd) == 0;
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.constData(), target.constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temp.constData());
        return FileResult::failed(error);
    }
    return FileResult::done();
}

FileResult makeFolders(const QString &path)
{
    const QByteArray target = fs::nameBytes(QDir::cleanPath(path));
    for (qsizetype i = 1; i <= target.size(); ++i) {
        if (i < target.size() && target[i] != '/')
            continue;
        if (mkdir(target.left(i).constData(), 0777) != 0 && errno != EEXIST)
            return FileResult::failed(errno);
    }
    return isFolder(path) ? FileResult::done() : FileResult::failed(ENOTDIR);
}

FileResult lookUp(const QString &path)
{
    struct stat st;
    if (lstat(fs::nameBytes(path).constData(), &st) != 0)
        return FileResult::failed(errno);
    return FileResult::done();
}

FileResult statPath(const QString &path, DirEntry &entry)
{
    if (statEntry(AT_FDCWD, fs::nameBytes(path).constData(), true, entry))
        return FileResult::done();
    return FileResult::failed(errno);
}

bool isFolder(const QString &path)
{
    struct stat st;
    return stat(fs::nameBytes(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QString canonicalPath(const QString &path)
{
    char *resolved = realpath(fs::nameBytes(path).constData(), nullptr);
    if (!resolved)
        return {};
    const QString canonical = fs::nameText(resolved);
    std::free(resolved);
    return canonical;
}

} // namespace fs
