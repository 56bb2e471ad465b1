/*
 * Finds, names, opens and removes run journals. Listing and removal take a file only when its name
 * fits the pattern and it is a regular file of the effective user; openJournal checks the file but
 * not the name. Processes keep apart through flock, shared for reading and exclusive for holding
 * or removing, and no call waits for a lock. The descriptor openJournal returns goes to
 * readJournalBytes, and closing it, which is left to the caller, also ends the lock.
 */
#include "core/journal/JournalFiles.h"

#include "core/platform/FileName.h"

#include <QDir>
#include <QRegularExpression>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString timeFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");

const QRegularExpression &journalNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^run-(\\d{8}-\\d{6}-\\d{3})-\\d{2}\\.journal$"));
    return pattern;
}

bool isOurs(const struct stat &st)
{
    return S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

} // namespace

QString journalFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset variable reads as empty, so this one test covers unset, empty and relative values.
    if (!state.startsWith(QLatin1Char('/')))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/quillet");
}

QString journalName(const QDateTime &time, int attempt)
{
    // Each part has a fixed width, so that sorting names as text sorts them by time: attempt 3 is
    // written 03. The attempt must stay within 0 to 99, since 100 would take three digits and
    // journalNamePattern would no longer know the name.
    return QStringLiteral("run-%1-%2.journal").arg(time.toString(timeFormat)).arg(attempt, 2, 10, QLatin1Char('0'));
}

QDateTime startedByName(const QString &path)
{
    const QRegularExpressionMatch match = journalNamePattern().match(path.section(QLatin1Char('/'), -1));
    return match.hasMatch() ? QDateTime::fromString(match.captured(1), timeFormat) : QDateTime();
}

QStringList journalsIn(const QString &folder)
{
    QStringList names;
    const int fd = ::open(fs::nameBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Once fdopendir succeeds the stream owns fd and closedir closes it; only when it fails is fd
    // closed by hand. Until then fd also serves fstatat below.
    DIR *dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            close(fd);
        return names;
    }
    while (const dirent *entry = readdir(dir)) {
        const QString name = fs::nameText(entry->d_name);
        struct stat st;
        // A link is looked at itself, not followed, so it fails the regular file test even when it
        // leads to a journal.
        if (journalNamePattern().match(name).hasMatch()
            && fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && isOurs(st))
            names << name;
    }
    closedir(dir);
    // Names begin with their start time: name order is age order.
    names.sort();
    std::reverse(names.begin(), names.end());
    return names;
}

void removeJournals(const QString &folder, const QStringList &names)
{
    const int dir = ::open(fs::nameBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return;
    for (const QString &name : names) {
        if (!journalNamePattern().match(name).hasMatch())
            continue;
        const QByteArray bytes = fs::nameBytes(name);
        // O_NONBLOCK keeps the open from waiting for a writer when the name belongs to a FIFO;
        // isOurs then turns it down. The checks below use the open descriptor.
        const int fd = openat(dir, bytes.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // Held while it is removed, so that no run or undo is using it.
        if (fstat(fd, &st) == 0 && isOurs(st) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(dir, bytes.constData(), 0);
        close(fd);
    }
    close(dir);
}

int openJournal(const QString &path, JournalAccess access, FileResult &result)
{
    // With O_APPEND each write lands at the end of the file, wherever reading has got to.
    const int flags = access == JournalAccess::Hold ? O_RDWR | O_APPEND : O_RDONLY;
    const int fd = ::open(fs::nameBytes(path).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result = FileResult::failed(errno);
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !isOurs(st)) {
        close(fd);
        result = FileResult::failed(QStringLiteral("処理の記録ではありません"));
        return -1;
    }
    if (flock(fd, (access == JournalAccess::Hold ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        // Kept before close, which may change errno.
        const int error = errno;
        close(fd);
        result = error == EWOULDBLOCK ? FileResult{false, journalInUse(), EWOULDBLOCK} : FileResult::failed(error);
        return -1;
    }
    result = FileResult::done();
    return fd;
}

QString journalInUse()
{
    return QStringLiteral("別のウィンドウで処理中です");
}

FileResult readJournalBytes(int fd, qint64 at, qint64 size, QByteArray &bytes)
{
    bytes.resize(size);
    qint64 got = 0;
    while (got < size) {
        // pread takes its own offset and leaves the descriptor's position alone. It may return
        // fewer bytes than asked, so the loop goes on until size is reached or the file ends.
        const ssize_t n = pread(fd, bytes.data() + got, size_t(size - got), at + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileResult::failed(errno);
        if (n == 0)
            break;
        got += n;
    }
    // Cuts off the part that was never filled: 100 bytes asked for with 30 left in the file gives
    // 30, and still counts as done.
    bytes.truncate(got);
    return FileResult::done();
}
