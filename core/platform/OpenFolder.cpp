/*
 * Wraps one directory descriptor and works on names relative to it. The object owns the
 * descriptor: open and sub obtain it, a move hands it over and the destructor closes it. The
 * constructor records the folder's id and how its entries are told apart, which the lookups,
 * identity and the way back from the trash then rely on. Failures travel as FileResult, built from
 * errno right after a call or from an error number that a helper returned.
 */
#include "core/platform/OpenFolder.h"

#include "core/platform/LetterCase.h"

#include "core/platform/DateTaken.h"
#include "core/platform/EntryStat.h"
#include "core/platform/FileName.h"
#include "core/platform/RenameNoReplace.h"
#include "core/platform/Trash.h"
#include "core/platform/Volume.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads errno, so it must run directly after the call it judges, before anything else can change
// it.
FileResult resultOf(int rc)
{
    return rc == 0 ? FileResult::done() : FileResult::failed(errno);
}

} // namespace

OpenFolder::OpenFolder(int fd) : m_fd(fd)
{
    struct stat st;
    if (m_fd >= 0 && fstat(m_fd, &st) == 0)
        m_id = fs::fileIdOf(st);
    // Without a descriptor there is nothing to ask, so the id stays empty and the default stands.
    m_telling = m_fd < 0 ? EntryTelling::InodeAndBirth : fs::entryTellingOf(m_fd);
}

OpenFolder::OpenFolder(OpenFolder &&other) noexcept
    : m_fd(other.m_fd), m_id(other.m_id), m_letterCase(other.m_letterCase), m_telling(other.m_telling)
{
    // The source gives up the descriptor, or both destructors would close it.
    other.m_fd = -1;
    other.m_id = {};
}

OpenFolder &OpenFolder::operator=(OpenFolder &&other) noexcept
{
    // Moving onto itself must do nothing: it would close the descriptor and then keep -1.
    if (this != &other) {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = other.m_fd;
        m_id = other.m_id;
        m_letterCase = other.m_letterCase;
        m_telling = other.m_telling;
        other.m_fd = -1;
        other.m_id = {};
    }
    return *this;
}

OpenFolder::~OpenFolder()
{
    if (m_fd >= 0)
        close(m_fd);
}

OpenFolder OpenFolder::open(const QString &path, FileResult &result)
{
    const int fd = ::open(fs::nameBytes(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Taken before the constructor below runs, whose own system calls could overwrite errno.
    result = resultOf(fd >= 0 ? 0 : -1);
    return OpenFolder(fd);
}

OpenFolder OpenFolder::sub(const QString &name, FileResult &result) const
{
    const int fd = openat(m_fd, fs::nameBytes(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    result = resultOf(fd >= 0 ? 0 : -1);
    return OpenFolder(fd);
}

FileResult OpenFolder::lookUp(const QString &name) const
{
    struct stat st;
    return resultOf(fstatat(m_fd, fs::nameBytes(name).constData(), &st, AT_SYMLINK_NOFOLLOW));
}

FileResult OpenFolder::entry(const QString &name, DirEntry &entry) const
{
    const bool found = fs::statEntry(m_fd, fs::nameBytes(name).constData(), false, entry);
    // Only after success, so that a failure leaves errno untouched for resultOf.
    if (found)
        fs::keepWhatTells(m_telling, entry);
    return resultOf(found ? 0 : -1);
}

FileResult OpenFolder::identify(const QString &name, DirEntry &entry) const
{
    const bool found = fs::identifyEntry(m_fd, fs::nameBytes(name).constData(), entry);
    if (found)
        fs::keepWhatTells(m_telling, entry);
    return resultOf(found ? 0 : -1);
}

bool OpenFolder::holds(const QString &name, const OpenFolder &folder) const
{
    struct stat st;
    // A folder that is not open has only a default id, so it is ruled out before ids are compared.
    return folder.isOpen() && fstatat(m_fd, fs::nameBytes(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISDIR(st.st_mode) && fs::fileIdOf(st) == folder.id();
}

bool OpenFolder::isRealFolder(const QString &name) const
{
    struct stat st;
    return fstatat(m_fd, fs::nameBytes(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

FileResult OpenFolder::moveToTrash(const QString &name) const
{
    return fs::moveToTrash(m_fd, fs::nameBytes(name));
}

FileResult OpenFolder::bringBackFromTrash(const QString &name, const EntryIdentity &entry,
                                          fs::TrashedEntries &trash) const
{
    return trash.bringBack(m_fd, fs::nameBytes(name), entry, m_telling);
}

FolderIdentity OpenFolder::identity() const
{
    return {m_id, m_telling, m_telling == EntryTelling::Look ? fs::volumeOf(m_fd) : QString()};
}

bool OpenFolder::ignoresCase() const
{
    // The probe runs once; its answer is kept in a mutable field and goes along when the object is
    // moved.
    if (m_letterCase == LetterCase::NotKnown)
        m_letterCase = fs::folderIgnoresCase(m_fd) ? LetterCase::Ignored : LetterCase::Told;
    return m_letterCase == LetterCase::Ignored;
}

FileResult OpenFolder::checkWritable() const
{
    // AT_EACCESS checks with the effective user and group, by which the later operations are
    // judged too.
    return resultOf(faccessat(m_fd, ".", W_OK, AT_EACCESS));
}

FileResult OpenFolder::rename(const QString &from, const QString &to) const
{
    // The no-replace rename would find the name taken by the entry itself and fail; the lookup
    // still reports a missing entry.
    if (from == to)
        return lookUp(from);
    const int error = fs::renameNoReplace(m_fd, fs::nameBytes(from).constData(), m_fd, fs::nameBytes(to).constData());
    return error == 0 ? FileResult::done() : FileResult::failed(error);
}

FileResult OpenFolder::moveInto(const QString &name, const OpenFolder &target) const
{
    const QByteArray n = fs::nameBytes(name);
    // A rename copies nothing, so a target on another file system fails with EXDEV.
    const int error = fs::renameNoReplace(m_fd, n.constData(), target.m_fd, n.constData());
    return error == 0 ? FileResult::done() : FileResult::failed(error);
}

FileResult OpenFolder::makeFolder(const QString &name) const
{
    return resultOf(mkdirat(m_fd, fs::nameBytes(name).constData(), 0777));
}

FileResult OpenFolder::removeEmptyFolder(const QString &name) const
{
    return resultOf(unlinkat(m_fd, fs::nameBytes(name).constData(), AT_REMOVEDIR));
}

std::optional<std::int64_t> OpenFolder::dateTaken(const QString &name) const
{
    return fs::readDateTaken(m_fd, name);
}
