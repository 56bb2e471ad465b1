#include "core/journal/RunJournal.h"

#include "core/journal/JournalFormat.h"
#include "core/platform/FileName.h"
#include "core/platform/RenameNoReplace.h"
#include "core/platform/WorkAside.h"

#include <QDateTime>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

using journal::field;

namespace {

// How much a journal writes before the disk is asked to start on it.
constexpr qsizetype writeBehindBytes = 1 << 20;

void appendIdFields(QByteArray &line, FileId id)
{
    journal::appendNumber(line, id.device);
    line += ' ';
    journal::appendNumber(line, id.inode);
}

void appendIdFields(QByteArray &line, const EntryIdentity &entry, bool byLook)
{
    appendIdFields(line, entry.id);
    line += ' ';
    journal::appendNumber(line, entry.born);
    if (!byLook)
        return;
    line += ' ' + journal::wordOf(entry.kind) + ' ';
    journal::appendNumber(line, entry.look.size);
    line += ' ';
    journal::appendNumber(line, entry.look.modified);
}

FileResult cannotRecord(const FileResult &why)
{
    return FileResult::failed(QStringLiteral("記録を書けないため処理しませんでした（%1）").arg(why.reason));
}

// The oldest journals of the folder, all but the newest `kept` - 1: room
// for a new one.
QStringList journalsBeyond(const QString &folder, int kept)
{
    return journalsIn(folder).mid(std::max(kept - 1, 0));
}

// Creates the journal of a run started at `now` in the folder `dir`, held
// locked, its first lines written: made under a name that is not a
// journal's, then given its own, so that no other window ever sees it
// before it is held and has its head. -1 with errno when it cannot be.
int createJournal(int dir, const QDateTime &now, const QByteArray &head, QString &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = journalName(now, attempt);
        const QByteArray made = fs::nameBytes(QLatin1Char('.') + name);
        const int fd = openat(dir, made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC,
                              0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        int error = flock(fd, LOCK_EX) == 0 && fs::writeAll(fd, head) ? 0 : errno;
        if (error == 0)
            error = fs::renameNoReplace(dir, made.constData(), dir, fs::nameBytes(name).constData());
        if (error == 0)
            return fd;
        unlinkat(dir, made.constData(), 0);
        close(fd);
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

} // namespace

struct RunJournal::Syncing
{
    WorkAside thread;
    // Written by the syncs, read once they are waited for: the first
    // failure since the result was last taken.
    FileResult result;
    bool begun = false; // a sync was begun since the result was last taken
};

RunJournal::RunJournal() = default;

RunJournal::RunJournal(RunJournal &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_path(std::move(other.m_path)),
      m_byLook(other.m_byLook),
      m_sync(std::move(other.m_sync)),
      m_broken(std::move(other.m_broken)),
      m_unflushed(other.m_unflushed),
      m_size(other.m_size),
      m_ahead(std::move(other.m_ahead)),
      m_aheadNext(other.m_aheadNext),
      m_adding(std::move(other.m_adding)),
      m_addedLines(std::move(other.m_addedLines)),
      m_syncing(std::move(other.m_syncing))
{
}

RunJournal &RunJournal::operator=(RunJournal &&other) noexcept
{
    std::swap(m_fd, other.m_fd);
    std::swap(m_path, other.m_path);
    std::swap(m_byLook, other.m_byLook);
    std::swap(m_sync, other.m_sync);
    std::swap(m_broken, other.m_broken);
    std::swap(m_unflushed, other.m_unflushed);
    std::swap(m_size, other.m_size);
    std::swap(m_syncing, other.m_syncing);
    std::swap(m_ahead, other.m_ahead);
    std::swap(m_aheadNext, other.m_aheadNext);
    std::swap(m_adding, other.m_adding);
    std::swap(m_addedLines, other.m_addedLines);
    return *this;
}

RunJournal::~RunJournal()
{
    if (m_syncing)
        m_syncing->thread.wait();
    if (m_fd >= 0)
        close(m_fd);
}

RunJournal RunJournal::start(const QString &journalFolder, const QString &folderPath, const FolderIdentity &folder,
                             int kept, FileResult &result)
{
    result = fs::makeFolders(journalFolder);
    if (!result.ok) {
        result = cannotRecord(result);
        return {};
    }
    const QStringList doomed = journalsBeyond(journalFolder, kept);
    const QDateTime now = QDateTime::currentDateTime();
    const bool byLook = folder.telling == EntryTelling::Look;
    QByteArray head = QByteArray(journal::header) + "\nfolder " + field(folderPath) + ' ';
    appendIdFields(head, folder.id);
    if (byLook)
        head += " look " + field(folder.volume);
    head += "\nstarted " + now.toString(Qt::ISODate).toLatin1() + '\n';
    const int dir = open(fs::nameBytes(journalFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QString name;
    RunJournal journal;
    journal.m_fd = dir >= 0 ? createJournal(dir, now, head, name) : -1;
    const int error = errno;
    if (dir >= 0)
        close(dir);
    if (journal.m_fd < 0) {
        result = cannotRecord(FileResult::failed(error));
        return {};
    }
    journal.m_path = journalFolder + QLatin1Char('/') + name;
    journal.m_byLook = byLook;
    journal.m_size = head.size();
    result = FileResult::done();
    // Synced aside like a step, the oldest journals removed first: the run's
    // first change waits for it, the window does not (a disk's flush can
    // take tens of milliseconds, removing a large file as long).
    journal.syncAside(false, journalFolder, doomed);
    return journal;
}

void RunJournal::appendChangeLine(QByteArray &line, JournalAction action, const QString &in, const QString &name,
                                  const QString &target, const EntryIdentity &entry) const
{
    line += journal::wordOf(action);
    for (const QString *text : {&in, &name, &target}) {
        line += ' ';
        journal::appendField(line, *text);
    }
    line += ' ';
    appendIdFields(line, entry, m_byLook);
    line += '\n';
}

FileResult RunJournal::willDo(JournalAction action, const QString &in, const QString &name, const QString &target,
                              const EntryIdentity &entry)
{
    if (!isOpen())
        return FileResult::done();
    if (!m_broken.ok)
        return m_broken;
    if (takeAhead(action, in, name, target, entry))
        return FileResult::done();
    // Undo goes by the order of the lines: a change written ahead but made
    // after this one (it may take the name this one frees) would come
    // before it. The rest of the batch is left to be passed over, and each
    // of those changes writes its line again when it comes.
    m_aheadNext = m_ahead.size();
    QByteArray line;
    appendChangeLine(line, action, in, name, target, entry);
    return write(line);
}

bool RunJournal::takeAhead(JournalAction action, const QString &in, const QString &name, const QString &target,
                           const EntryIdentity &entry)
{
    // Mostly the next one written ahead; those before a later one it finds
    // were passed over (their entries wait for their names).
    const auto found = std::find(m_ahead.begin() + qsizetype(m_aheadNext), m_ahead.end(),
                                 AheadChange{action, in, name, target, entry});
    if (found == m_ahead.end())
        return false;
    m_aheadNext = static_cast<size_t>(found - m_ahead.begin()) + 1;
    return true;
}

FileResult RunJournal::notMade(JournalAction action, const QString &in, const QString &name, const QString &target,
                               const EntryIdentity &entry)
{
    if (!isOpen() || !m_broken.ok)
        return FileResult::done();
    // Written ahead or tried before (its new name was taken), the change
    // has a line or two already: this one says none of them was made.
    takeAhead(action, in, name, target, entry);
    QByteArray line = QByteArray(journal::unmadeWord) + ' ';
    appendChangeLine(line, action, in, name, target, entry);
    return write(line);
}

void RunJournal::addAhead(JournalAction action, const QString &in, const QString &name, const QString &target,
                          const EntryIdentity &entry)
{
    if (!isOpen())
        return;
    m_adding.push_back({action, in, name, target, entry});
    appendChangeLine(m_addedLines, action, in, name, target, entry);
}

FileResult RunJournal::writeAhead()
{
    if (!isOpen())
        return FileResult::done();
    std::vector<AheadChange> adding = std::exchange(m_adding, {});
    const QByteArray lines = std::exchange(m_addedLines, {});
    if (!m_broken.ok)
        return m_broken;
    if (adding.empty())
        return FileResult::done();
    const FileResult written = write(lines);
    if (written.ok) {
        m_ahead = std::move(adding);
        m_aheadNext = 0;
    }
    return written;
}

FileResult RunJournal::folderMade(const QString &name, const EntryIdentity &folder)
{
    if (!isOpen())
        return FileResult::done();
    QByteArray line = journal::wordOf(JournalAction::FolderMade) + " - " + field(name) + " - ";
    appendIdFields(line, folder, m_byLook);
    return write(line + '\n');
}

FileResult RunJournal::stepEnded(int step)
{
    if (!isOpen())
        return FileResult::done();
    // What was written ahead of the step's changes is for them alone.
    m_ahead.clear();
    m_aheadNext = 0;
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
        if (m_syncing)
            m_syncing->thread.wait();
        close(std::exchange(m_fd, -1));
    }
    return written;
}

void RunJournal::syncAside(bool thenClose, const QString &folder, const QStringList &removeFirst)
{
    m_unflushed = 0;
    if (!m_syncing)
        m_syncing = std::make_unique<Syncing>();
    m_syncing->begun = true;
    Syncing *syncing = m_syncing.get();
    m_syncing->thread.start([syncing, fd = m_fd, thenClose, folder, removeFirst, sync = m_sync] {
        FileResult &result = syncing->result;
        // An old journal that stays is no harm: it goes with the next run.
        if (!removeFirst.isEmpty())
            removeJournals(folder, removeFirst);
        if (sync(fd) != 0 && result.ok)
            result = cannotRecord(FileResult::failed(errno));
        if (thenClose && close(fd) != 0 && result.ok)
            result = cannotRecord(FileResult::failed(errno));
    });
}

bool RunJournal::stillSyncing(std::chrono::nanoseconds wait) const
{
    return m_syncing && !m_syncing->thread.waitFor(wait);
}

FileResult RunJournal::syncResult()
{
    if (!m_syncing || !std::exchange(m_syncing->begun, false))
        return FileResult::done();
    m_syncing->thread.wait();
    const FileResult synced = std::exchange(m_syncing->result, FileResult::done());
    if (!synced.ok && m_broken.ok)
        m_broken = synced;
    return synced;
}

FileResult RunJournal::write(const QByteArray &lines)
{
    // The lines are in the file before the changes they announce, whatever
    // happens to this process afterwards.
    if (!fs::writeAll(m_fd, lines)) {
        const FileResult failed = cannotRecord(FileResult::failed(errno));
        // A line cut short would make the whole journal unreadable once
        // another came after it.
        if (ftruncate(m_fd, m_size) != 0 && m_broken.ok)
            m_broken = cannotRecord(FileResult::failed(errno));
        return failed;
    }
    m_size += lines.size();
    // The disk starts writing lines as they come, so that the sync at the
    // end of a step (a million lines are tens of megabytes) waits only for
    // the last of them. Only a head start: the sync is what counts, and a
    // start refused changes nothing.
    m_unflushed += lines.size();
    if (m_unflushed >= writeBehindBytes) {
        sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        m_unflushed = 0;
    }
    return FileResult::done();
}
