#include "core/journal/RunJournal.h"

#include "core/journal/JournalFormat.h"
#include "core/platform/FileName.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <system_error>
#include <unistd.h>
#include <utility>

using journal::field;

namespace {

const QString journalSuffix = QStringLiteral(".journal");

// How much a journal writes before the disk is asked to start on it.
constexpr qsizetype writeBehindBytes = 1 << 20;

QByteArray idFields(FileId id)
{
    return QByteArray::number(qulonglong(id.device)) + ' ' + QByteArray::number(qulonglong(id.inode));
}

QByteArray idFields(FileId id, std::int64_t born)
{
    return idFields(id) + ' ' + QByteArray::number(qlonglong(born));
}

FileResult cannotRecord(const FileResult &why)
{
    return FileResult::failed(QStringLiteral("記録を書けないため処理しませんでした（%1）").arg(why.reason));
}

// The oldest journals of the folder, all but the newest `kept` - 1: room
// for a new one.
QStringList journalsBeyond(const QString &folder, int kept)
{
    QStringList doomed;
    const QStringList names = journalsIn(folder);
    for (qsizetype i = std::max(kept - 1, 0); i < names.size(); ++i)
        doomed << folder + QLatin1Char('/') + names[i];
    return doomed;
}

} // namespace

RunJournal::RunJournal(RunJournal &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_path(std::move(other.m_path)),
      m_unflushed(other.m_unflushed),
      m_syncing(std::move(other.m_syncing))
{
}

RunJournal &RunJournal::operator=(RunJournal &&other) noexcept
{
    std::swap(m_fd, other.m_fd);
    std::swap(m_path, other.m_path);
    std::swap(m_unflushed, other.m_unflushed);
    std::swap(m_syncing, other.m_syncing);
    return *this;
}

RunJournal::~RunJournal()
{
    if (m_syncing.valid())
        m_syncing.wait();
    if (m_fd >= 0)
        close(m_fd);
}

RunJournal RunJournal::start(const QString &journalFolder, const QString &folderPath, FileId folder, int kept,
                             FileResult &result)
{
    result = fs::makeFolders(journalFolder);
    if (!result.ok) {
        result = cannotRecord(result);
        return {};
    }
    const QStringList doomed = journalsBeyond(journalFolder, kept);
    const QDateTime now = QDateTime::currentDateTime();
    const QString stem = journalFolder + QStringLiteral("/run-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    RunJournal journal;
    for (int attempt = 0; attempt < 100 && journal.m_fd < 0; ++attempt) {
        // Numbered within the millisecond, so that name order stays age order.
        journal.m_path = stem + QStringLiteral("-%1").arg(attempt, 2, 10, QLatin1Char('0')) + journalSuffix;
        journal.m_fd = open(fs::nameBytes(journal.m_path).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (journal.m_fd < 0 && errno != EEXIST)
            break;
    }
    if (journal.m_fd < 0) {
        result = cannotRecord(FileResult::failed(errno));
        return {};
    }
    result = journal.write(QByteArray(journal::header) + "\nfolder " + field(folderPath) + ' ' + idFields(folder) + "\nstarted "
                           + now.toString(Qt::ISODate).toLatin1() + '\n');
    if (!result.ok)
        return {};
    // Synced aside like a step, the oldest journals removed first: the run's
    // first change waits for it, the window does not (a disk's flush can
    // take tens of milliseconds, removing a large file as long).
    journal.syncAside(false, doomed);
    return journal;
}

FileResult RunJournal::willDo(JournalAction action, const QString &in, const QString &name, const QString &target,
                              FileId entry, std::int64_t born)
{
    if (!isOpen())
        return FileResult::done();
    return write(journal::wordOf(action) + ' ' + field(in) + ' ' + field(name) + ' ' + field(target) + ' '
                 + idFields(entry, born) + '\n');
}

FileResult RunJournal::folderMade(const QString &name, FileId folder, std::int64_t born)
{
    if (!isOpen())
        return FileResult::done();
    return write(journal::wordOf(JournalAction::FolderMade) + " - " + field(name) + " - " + idFields(folder, born) + '\n');
}

FileResult RunJournal::stepEnded(int step)
{
    if (!isOpen())
        return FileResult::done();
    const FileResult written = write("step " + QByteArray::number(step) + '\n');
    if (written.ok)
        syncAside(false);
    return written;
}

FileResult RunJournal::finish(const QString &how)
{
    if (!isOpen())
        return FileResult::done();
    const FileResult written = write("end " + field(how) + '\n');
    if (written.ok) {
        syncAside(true);
        m_fd = -1;
    } else {
        // Not under a sync still using it.
        if (m_syncing.valid())
            m_syncing.wait();
        close(std::exchange(m_fd, -1));
    }
    return written;
}

void RunJournal::syncAside(bool thenClose, const QStringList &removeFirst)
{
    m_unflushed = 0;
    auto before = std::make_shared<std::future<FileResult>>(std::move(m_syncing));
    auto syncAfter = [before, fd = m_fd, thenClose, removeFirst] {
        FileResult result = before->valid() ? before->get() : FileResult::done();
        // An old journal that stays is no harm: it goes with the next run.
        for (const QString &path : removeFirst)
            unlink(fs::nameBytes(path).constData());
        if (fdatasync(fd) != 0 && result.ok)
            result = cannotRecord(FileResult::failed(errno));
        if (thenClose && close(fd) != 0 && result.ok)
            result = cannotRecord(FileResult::failed(errno));
        return result;
    };
    try {
        m_syncing = std::async(std::launch::async, syncAfter);
    } catch (const std::system_error &) {
        // No thread to be had: synced here and now.
        std::promise<FileResult> now;
        now.set_value(syncAfter());
        m_syncing = now.get_future();
    }
}

bool RunJournal::stillSyncing(std::chrono::nanoseconds wait) const
{
    return m_syncing.valid() && m_syncing.wait_for(wait) != std::future_status::ready;
}

FileResult RunJournal::syncResult()
{
    return m_syncing.valid() ? m_syncing.get() : FileResult::done();
}

FileResult RunJournal::write(const QByteArray &line)
{
    // One write(2) a line, so that a line is in the file before the change
    // it announces, whatever happens to this process afterwards.
    if (!fs::writeAll(m_fd, line))
        return cannotRecord(FileResult::failed(errno));
    // The disk starts writing lines as they come, so that the sync at the
    // end of a step (a million lines are tens of megabytes) waits only for
    // the last of them. Only a head start: the sync is what counts, and a
    // start refused changes nothing.
    m_unflushed += line.size();
    if (m_unflushed >= writeBehindBytes) {
        sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        m_unflushed = 0;
    }
    return FileResult::done();
}

FileResult RunJournal::closeForUndo(const QString &path, UndoMark mark)
{
    const int fd = open(fs::nameBytes(path).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return FileResult::failed(errno);
    const QByteArray word = mark == UndoMark::Undone ? journal::undoneWord : journal::setAsideWord;
    const bool written =
        fs::writeAll(fd, word + ' ' + QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1() + '\n')
        && fdatasync(fd) == 0;
    const int error = errno;
    if (close(fd) != 0 && written)
        return FileResult::failed(errno);
    return written ? FileResult::done() : FileResult::failed(error);
}

// Names begin with their start time, so name order is age order.
QStringList journalsIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*") + journalSuffix}, QDir::Files | QDir::NoSymLinks,
                                  QDir::Name | QDir::Reversed);
}

QString journalFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.startsWith(QLatin1Char('/')))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/quillet");
}
