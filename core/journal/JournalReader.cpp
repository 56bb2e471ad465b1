#include "core/journal/JournalReader.h"

#include "core/journal/JournalFormat.h"
#include "core/platform/FileName.h"
#include "core/platform/FileSystem.h"

#include <QFile>

#include <algorithm>

namespace {

// A summary reads the head, which holds the folder, the start and the
// first change, and the tail, which holds how the run ended.
constexpr qint64 headBytes = 64 * 1024;
constexpr qint64 tailBytes = 4 * 1024;

FileResult unreadable(const QString &why)
{
    return FileResult::failed(QStringLiteral("処理の記録を読めません（%1）").arg(why));
}

FileId idOf(const QByteArray &device, const QByteArray &inode)
{
    return {device.toULongLong(), inode.toULongLong()};
}

// Takes one line in; false when it is not a journal's line.
bool takeLine(const QByteArray &line, JournalDetail detail, RecordedRun &run)
{
    const QList<QByteArray> fields = line.split(' ');
    const QByteArray &word = fields[0];
    if (const std::optional<JournalAction> action = journal::actionOf(word)) {
        if (fields.size() != 7)
            return false;
        run.hasChanges = true;
        if (detail == JournalDetail::Changes)
            run.changes.push_back({*action, journal::textOf(fields[1]), journal::textOf(fields[2]),
                                   journal::textOf(fields[3]), idOf(fields[4], fields[5]), fields[6].toLongLong()});
    } else if (word == "step" && fields.size() == 2) {
        run.lastStepEnded = std::max(run.lastStepEnded, fields[1].toInt());
    } else if (word == "end") {
        run.ended = true;
    } else if (word == journal::undoneWord) {
        run.undone = true;
    } else if (word == journal::setAsideWord) {
        run.setAside = true;
    } else if (word == "folder" && fields.size() == 4) {
        run.folderPath = journal::textOf(fields[1]);
        run.folder = idOf(fields[2], fields[3]);
    } else if (word == "started" && fields.size() == 2) {
        run.started = QDateTime::fromString(QString::fromLatin1(fields[1]), Qt::ISODate);
    } else {
        return false;
    }
    return true;
}

// Takes in the whole lines of `text`; a line cut short at its end is left
// out, and so is the first when `cutAtStart` (it may begin anywhere).
bool takeLines(const QByteArray &text, bool cutAtStart, JournalDetail detail, RecordedRun &run)
{
    qsizetype start = cutAtStart ? text.indexOf('\n') + 1 : 0;
    if (cutAtStart && start == 0)
        return true;
    for (qsizetype end; (end = text.indexOf('\n', start)) >= 0; start = end + 1) {
        if (!takeLine(text.sliced(start, end - start), detail, run))
            return false;
    }
    return true;
}

} // namespace

FileResult readJournal(const QString &path, JournalDetail detail, RecordedRun &run)
{
    run = RecordedRun();
    run.journalPath = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.errorString());
    const qint64 size = file.size();
    const bool whole = detail == JournalDetail::Changes || size <= headBytes + tailBytes;
    const QByteArray head = whole ? file.readAll() : file.read(headBytes);
    if (!head.startsWith(QByteArray(journal::header) + '\n'))
        return unreadable(QStringLiteral("形式が違います"));
    bool readable = takeLines(head.sliced(head.indexOf('\n') + 1), false, detail, run);
    if (!whole && readable) {
        file.seek(size - tailBytes);
        readable = takeLines(file.read(tailBytes), true, detail, run);
    }
    if (!readable || run.folderPath.isEmpty())
        return unreadable(QStringLiteral("形式が違います"));
    return FileResult::done();
}

std::optional<RecordedRun> latestRunToUndo(const QString &folder)
{
    for (const QString &name : journalsIn(folder)) {
        RecordedRun run;
        if (readJournal(folder + QLatin1Char('/') + name, JournalDetail::Summary, run).ok && run.canBeUndone())
            return run;
    }
    return std::nullopt;
}

std::optional<RecordedRun> interruptedRun(const QString &folder)
{
    const QStringList journals = journalsIn(folder);
    if (journals.isEmpty())
        return std::nullopt;
    RecordedRun run;
    if (readJournal(folder + QLatin1Char('/') + journals.constFirst(), JournalDetail::Summary, run).ok
        && run.canBeUndone() && !run.ended)
        return run;
    return std::nullopt;
}
