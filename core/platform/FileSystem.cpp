#include "core/platform/FileSystem.h"

#include "core/platform/EntryStat.h"
#include "core/platform/FileName.h"
#include "core/platform/InPlaceOrder.h"
#include "core/platform/SystemReason.h"
#include "core/platform/WorkAside.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileResult FileResult::failed(int error)
{
    return {false, systemReason(error), error};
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

// Below this many entries a second thread costs more than it saves.
constexpr size_t sortedAsideFrom = 20000;

// Looks at a folder's entries a run of them at a time, from one thread or
// from two at once: each entry is looked at once, by whichever thread takes
// its run first.
class EntryLooks
{
public:
    EntryLooks(const fs::FolderReader &reader, std::vector<ListedEntry> &entries, std::vector<char> &present)
        : m_reader(reader), m_entries(entries), m_present(present)
    {
    }

    // Looks at entries until none is left or the looks are stopped;
    // `progress`, told the entries found so far after each look, may stop
    // them. An entry gone since its name was read is not present.
    void lookAtAll(const fs::ListingProgress &progress)
    {
        const size_t count = m_entries.size();
        for (;;) {
            const size_t from = m_next.fetch_add(run, std::memory_order_relaxed);
            if (from >= count)
                return;
            for (size_t i = from; i < std::min(count, from + run); ++i) {
                if (m_stopped.load(std::memory_order_relaxed))
                    return;
                m_entries[i].name = m_reader.names()[i];
                const bool found = m_reader.look(i, m_entries[i]);
                m_present[i] = found;
                const qsizetype looked = m_found.fetch_add(found, std::memory_order_relaxed) + found;
                if (progress && !progress(looked)) {
                    m_stopped.store(true, std::memory_order_relaxed);
                    return;
                }
            }
        }
    }

    bool stopped() const { return m_stopped.load(std::memory_order_relaxed); }

private:
    static constexpr size_t run = 256;

    const fs::FolderReader &m_reader;
    std::vector<ListedEntry> &m_entries;
    std::vector<char> &m_present;
    std::atomic<size_t> m_next = 0;
    std::atomic<qsizetype> m_found = 0;
    std::atomic<bool> m_stopped = false;
};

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
    return fs::nameText(names.constData() + entry.name.at, static_cast<qsizetype>(entry.name.size));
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

FolderReader::FolderReader(const QString &folder, QByteArray &names, NameOrder nameOrder) : m_names(names)
{
    DIR *dir = openFolder(folder, &m_folder);
    if (!dir) {
        m_result = FileResult::failed(errno);
        return;
    }
    errno = 0;
    while (dirent *d = readdir(dir)) {
        const char *name = d->d_name;
        if (isDotOrDotDot(name))
            continue;
        NameSpan span;
        span.at = static_cast<std::uint64_t>(names.size());
        span.size = std::strlen(name);
        names.append(name, static_cast<qsizetype>(span.size)).append('\0');
        m_spans.push_back(span);
        errno = 0;
    }
    if (errno != 0)
        m_result = FileResult::failed(errno);
    // Looks need the folder open after the names are read: without it no
    // entry could be looked at, and the folder would seem empty.
    m_fd = fcntl(dirfd(dir), F_DUPFD_CLOEXEC, 0);
    m_telling = m_fd < 0 ? EntryTelling::InodeAndBirth : entryTellingOf(m_fd);
    if (m_fd < 0 && m_result.ok)
        m_result = FileResult::failed(errno);
    closedir(dir);
    if (nameOrder == NameOrder::SortedByCaller)
        return;
    if (m_spans.size() >= sortedAsideFrom) {
        m_sorting = std::make_unique<WorkAside>();
        m_sorting->start([this] { sortByName(); });
    } else {
        sortByName();
    }
}

FolderReader::~FolderReader()
{
    m_sorting.reset();
    closeFolder();
}

void FolderReader::sortByName()
{
    m_order.resize(m_spans.size());
    std::iota(m_order.begin(), m_order.end(), 0U);
    const char *bytes = m_names.constData();
    sortByNameBytes(m_order, [this, bytes](std::uint32_t index) {
        const NameSpan &name = m_spans[index];
        return QByteArrayView(bytes + name.at, static_cast<qsizetype>(name.size));
    });
}

bool FolderReader::look(size_t index, EntryData &entry) const
{
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    if (!statEntry(m_fd, m_names.constData() + m_spans[index].at, false, entry))
        return false;
    keepWhatTells(m_telling, entry);
    return true;
}

std::vector<std::uint32_t> FolderReader::takeOrder()
{
    if (m_sorting)
        m_sorting->wait();
    m_sorting.reset();
    closeFolder();
    std::vector<NameSpan>().swap(m_spans);
    return std::move(m_order);
}

void FolderReader::closeFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

FolderListing listFolder(const QString &folder, const ListingProgress &progress)
{
    FolderListing listing;
    FolderReader reader(folder, listing.names, FolderReader::NameOrder::SortedByCaller);
    listing.result = reader.result();
    listing.folder = reader.folder();
    std::vector<ListedEntry> &entries = listing.entries;
    entries.resize(reader.names().size());
    std::vector<char> present(entries.size());
    EntryLooks looks(reader, entries, present);
    if (entries.size() < sortedAsideFrom) {
        reader.sortByName();
        looks.lookAtAll(progress);
    } else {
        // The system call of each look is most of a listing's time, and on
        // the processor: the names are sorted on a second thread, which then
        // looks at entries beside this one.
        WorkAside helper;
        helper.start([&reader, &looks] {
            reader.sortByName();
            looks.lookAtAll({});
        });
        looks.lookAtAll(progress);
        helper.wait();
    }
    // Stopped, it holds what it looked at.
    if (looks.stopped())
        listing.result = FileResult::failed(ECANCELED);
    std::vector<std::uint32_t> order = reader.takeOrder();
    entries.resize(putInOrder(entries.data(), present, order));
    return listing;
}

FileResult listNames(const QString &folder, const NamedEntryTaker &take)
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
        take(fs::nameText(d->d_name), kind);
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
