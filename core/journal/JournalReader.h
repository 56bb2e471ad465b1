#pragma once

// What the journals tell of their runs, for undo and for the caution at
// start-up: read from each journal's head and tail, however long it is.

#include "core/journal/JournalLine.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

// A run as its journal tells it.
struct RecordedRun
{
    QString journalPath;
    QString folderPath;
    FolderIdentity folder;
    QDateTime started;
    // The journal records at least one change.
    bool hasChanges = false;
    // The last step that ended (0 when none did).
    int lastStepEnded = 0;
    bool ended = false;
    // It ended because the user stopped it, what it did so far recorded.
    bool stopped = false;
    bool undone = false;
    // An undo left some changes as they were.
    bool partlyUndone = false;
    // The changes, counted from the last, that an undo stopped by the user
    // got through: the next undo takes up from there. 0 after an undo that
    // went through them all.
    qint64 undoneFromEnd = 0;
    // The user gave up undoing it.
    bool setAside = false;

    bool isClosed() const { return undone || setAside; }
    bool canBeUndone() const { return hasChanges && !isClosed(); }
};

// A journal as found, and whether it can be used now.
struct FoundRun
{
    enum class State {
        Readable,
        // A run or an undo holds it (another window's, most likely).
        InUse,
        // Damaged, cut short in its head, too large, or unreadable: `reason`
        // says which.
        Unreadable,
    };
    State state = State::Readable;
    // As much as could be read; the journal's path always.
    RecordedRun run;
    QString reason;

    bool isReadable() const { return state == State::Readable; }
};

// Takes a journal's lines in order, checking each also against the lines
// before it: the head comes first, a group folder is named by an "mkdir"
// line before any change happens in it, nothing changes after the end.
class JournalCheck
{
public:
    explicit JournalCheck(RecordedRun &run) : m_run(run) {}

    // Takes the next whole line; false when the journal is damaged there,
    // with the reason. `isChange` tells whether it records a change.
    bool take(QByteArrayView line, QString &reason, bool *isChange = nullptr);
    // The head (the first three lines) has been taken.
    bool hasHead() const { return m_lines >= 3; }
    qint64 lines() const { return m_lines; }

private:
    bool takeChange(const RecordedChange &change);

    RecordedRun &m_run;
    qint64 m_lines = 0;
    bool m_over = false;
    QSet<QString> m_groupFolders;
};

// Reads what the journal at `path` says of its run as a whole.
FoundRun readSummary(const QString &path);

// The run that undo would undo in `folder`: the newest run not undone yet
// nor set aside that changed something; or, when the newest journal that is
// not closed cannot be used now, that journal, so that the user hears why.
std::optional<FoundRun> runToUndo(const QString &folder);

// The newest journal in `folder` when its run changed something, never
// ended (the program was stopped mid-run) and is not undone yet; or when it
// cannot be read. A run still going (its journal held) is none.
std::optional<FoundRun> runCutShort(const QString &folder);

// The reason given when a journal cannot be read for `why`.
QString unreadableJournal(const QString &why);
