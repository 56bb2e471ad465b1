/*
 * Holds one journal open for an undo, checks it from start to end, gives its changes back by index
 * and appends the mark that tells how the undo went. checkFor walks forward in slices and notes
 * the file offset of each change; change then reads lines at those offsets, so the check has to be
 * over first. Both work on the size taken at opening. setJournalAside needs neither and marks a
 * journal by its path alone.
 */
#include "core/journal/UndoJournal.h"

#include "core/journal/JournalFiles.h"
#include "core/journal/JournalFormat.h"
#include "core/platform/FileSystem.h"

#include <QDateTime>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 chunkBytes = 1 << 20;

QByteArray wordOf(UndoMark mark)
{
    switch (mark) {
    case UndoMark::Undone:
        return journal::undoneWord;
    case UndoMark::PartlyUndone:
        return journal::partlyUndoneWord;
    case UndoMark::SetAside:
        break;
    }
    return journal::setAsideWord;
}

// Adds `mark` as a line of its own to the journal `fd`, held: a last line
// cut short (the run was stopped while writing it, so its change was never
// made) goes first, so that the mark does not join it.
FileResult addMark(int fd, UndoMark mark, qint64 undoneFromEnd = 0)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return FileResult::failed(errno);
    const qint64 size = st.st_size;
    // Only the end of the file is read, as much as the longest line may take, to find where the
    // last whole line stops.
    const qint64 lastBytes = std::min<qint64>(size, journal::longestLine);
    QByteArray last;
    FileResult result = readJournalBytes(fd, size - lastBytes, lastBytes, last);
    if (!result.ok)
        return result;
    QByteArray line = wordOf(mark) + ' ' + QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1();
    if (undoneFromEnd > 0)
        line += ' ' + QByteArray::number(undoneFromEnd);
    line += '\n';
    // `last` begins at size - lastBytes, so the cut keeps everything through its last line break.
    // With size 10000, lastBytes 4000 and the break at 3899, 9900 bytes stay.
    if (!last.isEmpty() && !last.endsWith('\n')) {
        const qsizetype lastBreak = last.lastIndexOf('\n');
        // With no break in reach nothing is cut; a leading line break still puts the mark on a
        // line of its own, where readSummary finds it as the last one.
        if (lastBreak < 0)
            line.prepend('\n');
        else if (ftruncate(fd, size - lastBytes + lastBreak + 1) != 0)
            return FileResult::failed(errno);
    }
    // Success is reported only once the mark has been synced, not merely written.
    if (!fs::writeAll(fd, line) || fdatasync(fd) != 0)
        return FileResult::failed(errno);
    return FileResult::done();
}

} // namespace

// m_check fills this object's own m_run as lines are taken.
UndoJournal::UndoJournal(int fd, const QString &path, qint64 size) : m_fd(fd), m_size(size), m_check(m_run)
{
    m_run.journalPath = path;
    m_run.started = startedByName(path);
}

UndoJournal::~UndoJournal()
{
    close(m_fd);
}

std::unique_ptr<UndoJournal> UndoJournal::open(const QString &path, FileResult &result)
{
    const int fd = openJournal(path, JournalAccess::Hold, result);
    if (fd < 0) {
        // A journal held elsewhere keeps its own reason, as it is in use rather than unreadable.
        if (result.error != EWOULDBLOCK)
            result.reason = unreadableJournal(result.reason);
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        // The reason is taken from errno before close can change it. No object owns `fd` yet, so
        // it is closed here.
        result = FileResult::failed(unreadableJournal(FileResult::failed(errno).reason));
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<UndoJournal>(new UndoJournal(fd, path, st.st_size));
}

// Returns true because the check is over, not because it passed: m_checked holds the failure, and
// the offsets are dropped so that no change of a damaged journal remains to be undone.
bool UndoJournal::failCheck(const QString &why)
{
    m_checked = FileResult::failed(unreadableJournal(why));
    m_changeAt = {};
    m_checkOver = true;
    return true;
}

// Returns false when the budget ran out first; the next call goes on from m_position. At least one
// chunk is read per call, so even a zero budget makes progress.
bool UndoJournal::checkFor(std::chrono::nanoseconds budget)
{
    if (m_checkOver)
        return true;
    if (m_size > journal::largestJournal)
        return failCheck(QStringLiteral("大きすぎます"));
    const auto until = std::chrono::steady_clock::now() + budget;
    QByteArray chunk;
    do {
        const FileResult read = readJournalBytes(m_fd, m_position, std::min(chunkBytes, m_size - m_position), chunk);
        if (!read.ok)
            return failCheck(read.reason);
        qsizetype start = 0;
        QString damage;
        for (qsizetype end; (end = chunk.indexOf('\n', start)) >= 0; start = end + 1) {
            const QByteArrayView line(chunk.constData() + start, end - start);
            bool isChange = false;
            if (!m_check.take(line, damage, &isChange))
                return failCheck(damage);
            // m_position is still the chunk's own offset here, which makes this an offset in the
            // file.
            if (isChange)
                m_changeAt.push_back(m_position + start);
        }
        // A line longer than a chunk is not one a journal writes.
        if (start == 0 && chunk.size() == chunkBytes)
            return failCheck(QStringLiteral("%1 行目の形式が違います").arg(m_check.lines() + 1));
        // Moves past whole lines only, so a line split by the chunk's end is read again in full.
        // If the last break of the first 1048576 bytes is at 1048499, the next chunk starts at
        // 1048500.
        m_position += start;
        // What is left, if anything, is a last line cut short: left out.
        if (chunk.size() < chunkBytes || m_position >= m_size) {
            m_checkOver = true;
            if (!m_check.hasHead())
                return failCheck(QStringLiteral("始めの部分で途切れています"));
            return true;
        }
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

int UndoJournal::checkedPercent() const
{
    // Can stay below 100 after the check when a last line was cut short: 990 of 1000 bytes gives
    // 99. An empty file gives 100 and avoids dividing by zero.
    return m_size > 0 ? int(m_position * 100 / m_size) : 100;
}

FileResult UndoJournal::change(qsizetype index, RecordedChange &change)
{
    // `index` is not checked; it must be below the number of changes noted by checkFor.
    const qint64 at = m_changeAt[size_t(index)];
    const qint64 windowEnd = m_windowAt + m_window.size();
    // -1 both when the line starts outside the window and when its end lies beyond it; either way
    // the window is read anew.
    qsizetype end = at >= m_windowAt && at < windowEnd ? m_window.indexOf('\n', at - m_windowAt) : -1;
    if (end < 0) {
        // Going back through the file: the part before this line comes next.
        const qint64 readTo = std::min(m_size, at + journal::longestLine + 1);
        m_windowAt = std::max<qint64>(0, readTo - chunkBytes);
        const FileResult read = readJournalBytes(m_fd, m_windowAt, readTo - m_windowAt, m_window);
        if (!read.ok)
            return read;
        end = m_window.indexOf('\n', at - m_windowAt);
    }
    const qsizetype start = qsizetype(at - m_windowAt);
    const std::optional<JournalLine> line =
        end < 0 ? std::nullopt : readJournalLine(QByteArrayView(m_window.constData() + start, end - start));
    if (!line || line->kind != JournalLineKind::Change)
        return FileResult::failed(unreadableJournal(QStringLiteral("確かめた後に書き換えられています")));
    change = line->change;
    return FileResult::done();
}

FileResult UndoJournal::mark(UndoMark mark, qint64 undoneFromEnd)
{
    return addMark(m_fd, mark, undoneFromEnd);
}

// Does not check the contents first, so a damaged journal can be set aside too. One that cannot be
// opened and held is left unmarked, with the reason returned.
FileResult setJournalAside(const QString &path)
{
    FileResult result;
    const int fd = openJournal(path, JournalAccess::Hold, result);
    if (fd < 0)
        return result;
    result = addMark(fd, UndoMark::SetAside);
    close(fd);
    return result;
}
