/*
 * Checks the lines of run journals and sums each journal up as one RecordedRun. JournalCheck takes
 * lines in order from the first and judges each by what earlier lines established. readSummary
 * feeds it the head of a journal, then lets the tail's lines add to the same record without that
 * check, and reports damage as a state with a reason. runToUndo and runCutShort pick a journal by
 * these summaries, relying on journalsIn to list the newest first.
 */
#include "core/journal/JournalReader.h"

#include "core/journal/JournalFiles.h"
#include "core/journal/JournalFormat.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A summary reads the head, which holds the folder, the start and the
// first change, and the tail, which holds how the run ended.
constexpr qint64 headBytes = 64 * 1024;
// Together with the head this bounds the reading: a journal of up to 68 KiB is read whole, a
// larger one in two pieces, its middle never looked at.
constexpr qint64 tailBytes = 4 * 1024;

QString wrongLine(qint64 line)
{
    return QStringLiteral("%1 行目の形式が違います").arg(line);
}

// Adds one line to the record. Flags are only set here, never cleared, while a later partly-undone
// mark replaces the count of an earlier one.
void takeIn(const JournalLine &line, RecordedRun &run)
{
    switch (line.kind) {
    case JournalLineKind::Folder:
        run.folderPath = line.folderPath;
        run.folder = line.folder;
        break;
    case JournalLineKind::Started:
        run.started = line.started;
        break;
    case JournalLineKind::Change:
        run.hasChanges = true;
        break;
    case JournalLineKind::StepEnded:
        run.lastStepEnded = std::max(run.lastStepEnded, line.step);
        break;
    case JournalLineKind::Ended:
        run.ended = true;
        run.stopped = line.stopped;
        break;
    case JournalLineKind::Undone:
        run.undone = true;
        break;
    case JournalLineKind::PartlyUndone:
        run.partlyUndone = true;
        run.undoneFromEnd = line.undoneFromEnd;
        break;
    case JournalLineKind::SetAside:
        run.setAside = true;
        break;
    }
}

// The whole lines of `text`, the first left out when `cutAtStart` (it may
// begin anywhere); a line cut short at the end is not one.
QList<QByteArrayView> wholeLines(QByteArrayView text, bool cutAtStart)
{
    // The views point into `text`, so its bytes must outlive the list.
    QList<QByteArrayView> lines;
    // Without a line break indexOf gives -1, so `start` becomes 0 and nothing is whole. For
    // "ab\ncd\nef" the result is "cd" when cut at the start, "ab" and "cd" otherwise.
    qsizetype start = cutAtStart ? text.indexOf('\n') + 1 : 0;
    if (cutAtStart && start == 0)
        return lines;
    for (qsizetype end; (end = text.indexOf('\n', start)) >= 0; start = end + 1)
        lines << text.sliced(start, end - start);
    return lines;
}

FoundRun cannotUse(FoundRun found, FoundRun::State state, const QString &reason)
{
    found.state = state;
    found.reason = reason;
    return found;
}

} // namespace

QString unreadableJournal(const QString &why)
{
    return QStringLiteral("処理の記録を読めません（%1）").arg(why);
}

bool JournalCheck::take(QByteArrayView text, QString &reason, bool *isChange)
{
    if (isChange)
        *isChange = false;
    // Counted before the line is judged, so that a refusal names this line. hasHead therefore
    // tells something only while no line has been refused.
    ++m_lines;
    if (m_lines == 1) {
        if (text != journal::header)
            reason = QStringLiteral("形式が違います");
        // Rests on `reason` being empty when the caller passes it in.
        return reason.isEmpty();
    }
    // A line over the limit is not parsed and counts as malformed; UndoJournal::change sizes its
    // reads by the same limit.
    const std::optional<JournalLine> line =
        text.size() <= journal::longestLine ? readJournalLine(text) : std::nullopt;
    const bool inPlace = line
                         && (m_lines == 2   ? line->kind == JournalLineKind::Folder
                             : m_lines == 3 ? line->kind == JournalLineKind::Started
                                            : line->kind != JournalLineKind::Folder
                                                  && line->kind != JournalLineKind::Started);
    const bool partOfTheRun = line
                              && (line->kind == JournalLineKind::Change || line->kind == JournalLineKind::StepEnded
                                  || line->kind == JournalLineKind::Ended);
    // Entries are told by their look in every change or in none.
    const bool lookAsTheHeadSays = !line || line->kind != JournalLineKind::Change
                                   || line->change.hasLook == (m_run.folder.telling == EntryTelling::Look);
    // The order matters: a line that did not parse fails inPlace before `line` is dereferenced,
    // and takeChange, which may add a group folder, runs only once the other checks have passed.
    if (!inPlace || (partOfTheRun && m_over) || !lookAsTheHeadSays
        || (line->kind == JournalLineKind::Change && !takeChange(line->change))) {
        reason = wrongLine(m_lines);
        return false;
    }
    // The run's own lines end with its end or with an undo's mark.
    if (m_lines > 3 && !partOfTheRun)
        m_over = true;
    // Marks may still follow, as only changes, steps and a second end are refused once the run is
    // over: "end", "partly-undone", "undone" passes, "end", "step" does not.
    if (line->kind == JournalLineKind::Ended)
        m_over = true;
    if (isChange)
        *isChange = line->kind == JournalLineKind::Change;
    // Reached only by accepted lines, so a refused one leaves the record as it was.
    takeIn(*line, m_run);
    return true;
}

// Checks a change against the group folders named so far. After a MakeFolder of "A", a Move with
// target "A" passes and one with target "B" is refused.
bool JournalCheck::takeChange(const RecordedChange &change)
{
    switch (change.action) {
    case JournalAction::MakeFolder:
        m_groupFolders.insert(change.name);
        return true;
    case JournalAction::FolderMade:
        return m_groupFolders.contains(change.name);
    case JournalAction::Move:
        return m_groupFolders.contains(change.target);
    case JournalAction::Rename:
    case JournalAction::Trash:
        // An empty `in` names no group folder, so no earlier MakeFolder is needed.
        return change.in.isEmpty() || m_groupFolders.contains(change.in);
    }
    return false;
}

FoundRun readSummary(const QString &path)
{
    FoundRun found;
    found.run.journalPath = path;
    // A first value from the file name, there even when the journal cannot be opened; the started
    // line replaces it.
    found.run.started = startedByName(path);
    FileResult result;
    const int fd = openJournal(path, JournalAccess::Read, result);
    if (fd < 0)
        return result.error == EWOULDBLOCK ? cannotUse(found, FoundRun::State::InUse, result.reason)
                                           : cannotUse(found, FoundRun::State::Unreadable, unreadableJournal(result.reason));
    struct stat st;
    // A failed fstat counts as size 0, which leaves no head and so ends as Unreadable.
    const qint64 size = fstat(fd, &st) == 0 ? st.st_size : 0;
    // Too large to be one of ours, unless it was set aside since: its tail
    // tells.
    const bool tooLarge = size > journal::largestJournal;
    const bool whole = size <= headBytes + tailBytes;
    QByteArray head;
    QByteArray tail;
    // When the file is read whole the tail stays empty, so no line is taken twice. At 100 KiB the
    // head is bytes 0 to 65535 and the tail starts at 98304.
    result = tooLarge ? FileResult::done() : readJournalBytes(fd, 0, whole ? size : headBytes, head);
    if (result.ok && !whole)
        result = readJournalBytes(fd, size - tailBytes, tailBytes, tail);
    close(fd);
    if (!result.ok)
        return cannotUse(found, FoundRun::State::Unreadable, unreadableJournal(result.reason));

    RecordedRun &run = found.run;
    QString damage = tooLarge ? QStringLiteral("大きすぎます") : QString();
    JournalCheck check(run);
    const QList<QByteArrayView> headLines = wholeLines(head, false);
    for (const QByteArrayView line : headLines) {
        if (!check.take(line, damage))
            break;
    }
    if (damage.isEmpty() && !check.hasHead())
        damage = QStringLiteral("始めの部分で途切れています");
    const QList<QByteArrayView> tailLines = wholeLines(tail, true);
    // These lines are only parsed, not put through JournalCheck: the group folders named in the
    // skipped middle are unknown here. UndoJournal::checkFor goes through every line before an
    // undo.
    for (const QByteArrayView line : tailLines) {
        const std::optional<JournalLine> read = readJournalLine(line);
        if (!read && damage.isEmpty())
            damage = QStringLiteral("終わりの部分の形式が違います");
        if (read)
            takeIn(*read, run);
    }
    if (damage.isEmpty())
        return found;
    // A damaged journal that was set aside or undone is closed all the same.
    const QList<QByteArrayView> &lastLines = whole ? headLines : tailLines;
    // The last whole line alone decides, since nothing before it can be relied on once there is
    // damage.
    const std::optional<JournalLine> last =
        lastLines.isEmpty() ? std::nullopt : readJournalLine(lastLines.constLast());
    if (last && (last->kind == JournalLineKind::Undone || last->kind == JournalLineKind::SetAside)) {
        // `run` refers into `found`, so the path must be copied out before the reset.
        const QString journalPath = run.journalPath;
        // Drops whatever the damaged lines put in, leaving the path and the closing mark. The
        // result stays Readable and closed, so runToUndo passes over it.
        run = RecordedRun();
        run.journalPath = journalPath;
        takeIn(*last, run);
        return found;
    }
    return cannotUse(found, FoundRun::State::Unreadable, unreadableJournal(damage));
}

std::optional<FoundRun> runToUndo(const QString &folder)
{
    for (const QString &name : journalsIn(folder)) {
        FoundRun found = readSummary(folder + QLatin1Char('/') + name);
        // Closed runs and runs without changes are skipped, but a journal in use or unreadable
        // ends the search, so that no older run is undone ahead of it.
        if (!found.isReadable() || found.run.canBeUndone())
            return found;
    }
    return std::nullopt;
}

std::optional<FoundRun> runCutShort(const QString &folder)
{
    const QStringList journals = journalsIn(folder);
    if (journals.isEmpty())
        return std::nullopt;
    FoundRun found = readSummary(folder + QLatin1Char('/') + journals.constFirst());
    const bool cutShort = found.isReadable() && found.run.canBeUndone() && !found.run.ended;
    // A journal in use gives nothing, and older journals are not looked at either way.
    if (found.state == FoundRun::State::Unreadable || cutShort)
        return found;
    return std::nullopt;
}
