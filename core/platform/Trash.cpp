#include "core/platform/Trash.h"

#include "core/platform/EntryStat.h"
#include "core/platform/FileName.h"
#include "core/platform/FileSystem.h"
#include "core/platform/RenameNoReplace.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <unordered_map>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// A name in files/ whose .trashinfo still fits in one path component.
constexpr qsizetype maxTrashName = 255 - qsizetype(sizeof(".trashinfo") - 1);
// Names tried in turn before random ones.
constexpr int numberedAttempts = 20;
constexpr int allAttempts = 1000;

class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(Descriptor &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// The two folders of one trash, held open.
struct TrashFolders
{
    Descriptor files;
    Descriptor info;
    dev_t device = 0;
    // The top folder of its file system, for a trash there (not the home
    // trash): the paths its .trashinfo files give are relative to it, so
    // that a card mounted elsewhere later can still be restored from it.
    QByteArray topFolder;
};

FileResult cannotTrash(const QString &why)
{
    return FileResult::failed(QStringLiteral("ゴミ箱に移せません（%1）").arg(why));
}

FileResult cannotTrash(int error)
{
    return cannotTrash(FileResult::failed(error).reason);
}

// The path of an open folder as the system knows it now, wherever it has
// been moved since it was opened.
bool pathOfFolder(int dirFd, QByteArray &path)
{
    char buffer[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(dirFd);
    const ssize_t n = readlink(link.constData(), buffer, sizeof buffer);
    if (n <= 0 || buffer[0] != '/')
        return false;
    path = QByteArray(buffer, n);
    return true;
}

QByteArray parentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The device of `path`, or of its nearest ancestor that exists.
dev_t deviceOfNearest(QByteArray path)
{
    struct stat st = {};
    while (lstat(path.constData(), &st) != 0 && path != "/")
        path = parentOf(path);
    return st.st_dev;
}

// The top folder of the file system `device` that holds `path`.
QByteArray topFolderOf(QByteArray path, dev_t device)
{
    struct stat st;
    while (path != "/") {
        const QByteArray parent = parentOf(path);
        if (stat(parent.constData(), &st) != 0 || st.st_dev != device)
            break;
        path = parent;
    }
    return path;
}

// `path` as a folder of our own: made (for us alone) when missing; a link
// or anything else of that name is refused. Returns 0 or the error.
int ensureOwnFolder(const QByteArray &path)
{
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    struct stat st;
    if (lstat(path.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    return st.st_uid == getuid() ? 0 : EACCES;
}

// Opens the trash at `trash`, making it and its files/ and info/ when
// missing. Returns 0 or the error.
int openTrash(const QByteArray &trash, TrashFolders &folders)
{
    for (const QByteArray &path : {trash, trash + "/files", trash + "/info"}) {
        if (const int error = ensureOwnFolder(path))
            return error;
    }
    folders.files = Descriptor(open((trash + "/files").constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    folders.info = Descriptor(open((trash + "/info").constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (folders.files.fd() < 0 || folders.info.fd() < 0 || fstat(folders.files.fd(), &st) != 0)
        return errno;
    folders.device = st.st_dev;
    return 0;
}

// The trash of the file system `device`, for an entry of the folder
// `folderPath`: the home trash when it lies there, else the top folder's
// shared trash (a real folder with the sticky bit) or our own one there.
FileResult openTrashFor(const QByteArray &folderPath, dev_t device, TrashFolders &folders)
{
    const QByteArray home = fs::homeTrashPath();
    if (deviceOfNearest(home) == device) {
        const int error = openTrash(home, folders);
        if (error != 0)
            return cannotTrash(error);
        if (folders.device == device)
            return FileResult::done();
    }
    const QByteArray top = topFolderOf(folderPath, device);
    const QByteArray uid = QByteArray::number(getuid());
    struct stat st;
    const QByteArray shared = top + "/.Trash";
    folders.topFolder = top;
    if (lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)
        && openTrash(shared + '/' + uid, folders) == 0 && folders.device == device)
        return FileResult::done();
    const int error = openTrash(top + "/.Trash-" + uid, folders);
    if (error == 0 && folders.device == device)
        return FileResult::done();
    return cannotTrash(QStringLiteral("%1 にゴミ箱を作れません：%2")
                           .arg(fs::nameText(top), FileResult::failed(error == 0 ? EXDEV : error).reason));
}

// The part of a name before its first "." (a leading dot excepted).
qsizetype stemLength(const QByteArray &name)
{
    const qsizetype dot = name.indexOf('.', 1);
    return dot < 0 ? name.size() : dot;
}

// Cuts `text` to at most `size` bytes, never inside a UTF-8 character.
QByteArray cutAt(const QByteArray &text, qsizetype size)
{
    qsizetype end = std::min(size, text.size());
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.left(end);
}

// The name tried at `attempt` in the trash: the entry's own first, then
// with a number before its extension ("photo.2.jpg"); long names are cut
// so that their .trashinfo fits.
QByteArray trashName(const QByteArray &name, int attempt)
{
    QByteArray number;
    if (attempt >= numberedAttempts)
        number = '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    else if (attempt > 0)
        number = '.' + QByteArray::number(attempt + 1);
    qsizetype stem = stemLength(name);
    QByteArray rest = name.mid(stem);
    if (rest.size() > maxTrashName / 2) {
        stem = name.size();
        rest.clear();
    }
    return cutAt(name.left(stem), maxTrashName - number.size() - rest.size()) + number + rest;
}

// The Path line of the .trashinfo of the entry at `originalPath`, moved to
// `trash`.
QByteArray pathLine(const QByteArray &originalPath, const TrashFolders &trash)
{
    const QByteArray top = trash.topFolder.endsWith('/') ? trash.topFolder : trash.topFolder + '/';
    const QByteArray path =
        !trash.topFolder.isEmpty() && originalPath.startsWith(top) ? originalPath.mid(top.size()) : originalPath;
    return "Path=" + path.toPercentEncoding("/");
}

// The .trashinfo of the entry at `originalPath`, moved to `trash`.
QByteArray trashInfo(const QByteArray &originalPath, const TrashFolders &trash)
{
    return "[Trash Info]\n" + pathLine(originalPath, trash)
        + "\nDeletionDate=" + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
        + '\n';
}

} // namespace

namespace fs {

QByteArray homeTrashPath()
{
    QByteArray data = qgetenv("XDG_DATA_HOME");
    if (!data.startsWith('/'))
        data = fs::nameBytes(QDir::homePath()) + "/.local/share";
    return data + "/Trash";
}

FileResult moveToTrash(int dirFd, const QByteArray &name)
{
    struct stat st;
    if (fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return FileResult::failed(errno);
    QByteArray folderPath;
    if (!pathOfFolder(dirFd, folderPath))
        return cannotTrash(QStringLiteral("フォルダの場所が分かりません"));
    // The home trash is made when missing, with its parents.
    const FileResult dataHome = makeFolders(fs::nameText(parentOf(homeTrashPath())));
    TrashFolders trash;
    FileResult opened = openTrashFor(folderPath, st.st_dev, trash);
    if (!opened.ok)
        return dataHome.ok ? opened : cannotTrash(dataHome.reason);
    const QByteArray info = trashInfo(folderPath + '/' + name, trash);
    for (int attempt = 0; attempt < allAttempts; ++attempt) {
        const QByteArray inTrash = trashName(name, attempt);
        const QByteArray infoName = inTrash + ".trashinfo";
        // The .trashinfo claims the name before anything is moved.
        const int fd =
            openat(trash.info.fd(), infoName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return cannotTrash(errno);
        const bool written = writeAll(fd, info);
        const int writeError = errno;
        if (close(fd) != 0 || !written) {
            unlinkat(trash.info.fd(), infoName.constData(), 0);
            return cannotTrash(written ? errno : writeError);
        }
        const int error = renameNoReplace(dirFd, name.constData(), trash.files.fd(), inTrash.constData());
        if (error == 0)
            return FileResult::done();
        unlinkat(trash.info.fd(), infoName.constData(), 0);
        if (error != EEXIST)
            return cannotTrash(error);
    }
    return cannotTrash(EEXIST);
}

struct TrashedEntries::Trash
{
    TrashFolders folders;
    FileResult opened;
    // The names in files/, by inode.
    std::unordered_map<ino_t, QByteArray> byInode;
    // The names in files/, by the Path line of their .trashinfo; read the
    // first time an entry is looked for by its path.
    std::multimap<QByteArray, QByteArray> byPathLine;
    bool pathLinesRead = false;
};

namespace {

// Reads the Path line of every .trashinfo of `trash`.
void readPathLines(TrashedEntries::Trash &trash)
{
    trash.pathLinesRead = true;
    DIR *info = fdopendir(dup(trash.folders.info.fd()));
    while (const dirent *entry = info ? readdir(info) : nullptr) {
        const QByteArray infoName(entry->d_name);
        if (!infoName.endsWith(".trashinfo"))
            continue;
        const int fd = openat(trash.folders.info.fd(), entry->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A .trashinfo is a few lines: its Path line comes within 8 KiB.
        QByteArray text(8192, '\0');
        const ssize_t n = read(fd, text.data(), text.size());
        close(fd);
        for (const QByteArray &line : text.left(std::max<ssize_t>(n, 0)).split('\n')) {
            if (line.startsWith("Path=")) {
                trash.byPathLine.emplace(line, infoName.chopped(int(sizeof(".trashinfo") - 1)));
                break;
            }
        }
    }
    if (info)
        closedir(info);
}

} // namespace

TrashedEntries::TrashedEntries() = default;
TrashedEntries::~TrashedEntries() = default;

FileResult TrashedEntries::bringBack(int dirFd, const QByteArray &name, const EntryIdentity &entry,
                                     EntryTelling telling)
{
    // The folder's device now: where inode numbers are made up at each
    // mount, a card put back may be another device.
    struct stat folder;
    if (fstat(dirFd, &folder) != 0)
        return FileResult::failed(errno);
    // The folder's path is read only when it is needed: to find its trash
    // the first time, and where entries are found by the path they left.
    QByteArray folderPath;
    std::unique_ptr<Trash> &trash = m_trashes[folder.st_dev];
    if ((!trash || telling == EntryTelling::Look) && !pathOfFolder(dirFd, folderPath))
        return cannotTrash(QStringLiteral("フォルダの場所が分かりません"));
    if (!trash) {
        trash = std::make_unique<Trash>();
        trash->opened = openTrashFor(folderPath, folder.st_dev, trash->folders);
        DIR *files = trash->opened.ok ? fdopendir(dup(trash->folders.files.fd())) : nullptr;
        if (trash->opened.ok && !files)
            trash->opened = FileResult::failed(errno);
        while (const dirent *entry = files ? readdir(files) : nullptr)
            trash->byInode.emplace(entry->d_ino, QByteArray(entry->d_name));
        if (files)
            closedir(files);
    }
    if (!trash->opened.ok)
        return trash->opened;
    const auto isTheEntry = [&](const QByteArray &inTrash) {
        DirEntry now;
        if (!identifyEntry(trash->folders.files.fd(), inTrash.constData(), now))
            return false;
        keepWhatTells(telling, now);
        // A journal told by inodes does not record the kind.
        return telling == EntryTelling::Look ? entry.isSameEntry(identityOf(now), telling)
                                             : now.id == entry.id && now.born == entry.born;
    };
    // Where the inode tells, the entry is found by it; elsewhere by the
    // path it was moved from, and only when one entry there fits.
    QByteArray found;
    if (telling != EntryTelling::Look) {
        const auto byInode = trash->byInode.find(static_cast<ino_t>(entry.id.inode));
        if (byInode != trash->byInode.end() && isTheEntry(byInode->second))
            found = byInode->second;
    } else {
        if (!trash->pathLinesRead)
            readPathLines(*trash);
        const auto [first, last] = trash->byPathLine.equal_range(pathLine(folderPath + '/' + name, trash->folders));
        int fitting = 0;
        for (auto candidate = first; candidate != last; ++candidate) {
            if (isTheEntry(candidate->second)) {
                found = candidate->second;
                ++fitting;
            }
        }
        if (fitting > 1)
            return FileResult::failed(QStringLiteral("ゴミ箱に同じ名前・大きさ・日時の項目が複数あります"));
    }
    if (found.isEmpty())
        return FileResult::failed(QStringLiteral("ゴミ箱に見つかりません"));
    const int error = renameNoReplace(trash->folders.files.fd(), found.constData(), dirFd, name.constData());
    if (error != 0)
        return FileResult::failed(error);
    // The entry is back: a .trashinfo that stays would only show a broken
    // item in the trash.
    unlinkat(trash->folders.info.fd(), (found + ".trashinfo").constData(), 0);
    return FileResult::done();
}

} // namespace fs
