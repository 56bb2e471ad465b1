#pragma once

#include "core/journal/JournalReader.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

// The journal of a run being undone. Held alone from opening to closing, so
// that no run writes it and no other window undoes it meanwhile. Checked
// whole, line by line, before anything is undone: one damaged line and
// nothing of it is. Its changes are then read back from the file as undo
// asks for them, last first, so that a run of a million changes costs
// eight bytes a change in memory, not the journal's size.
class UndoJournal
{
public:
    // Opens the journal `path`: none when it is held elsewhere (the reason
    // says so) or cannot be opened.
    static std::unique_ptr<UndoJournal> open(const QString &path, FileResult &result);
    UndoJournal(const UndoJournal &) = delete;
    UndoJournal &operator=(const UndoJournal &) = delete;
    ~UndoJournal();

    // Checks lines until `budget` has passed or the check is over (at least
    // a part of the file); whether it is over.
    bool checkFor(std::chrono::nanoseconds budget);
    // How the check went, once it is over.
    const FileResult &checked() const { return m_checked; }
    bool isChecked() const { return m_checkOver; }
    // How far the check has come, in per cent of the file.
    int checkedPercent() const;

    const RecordedRun &run() const { return m_run; }
    // The changes recorded, once checked.
    qsizetype changeCount() const { return qsizetype(m_changeAt.size()); }
    // Reads back the change `index` (0 is the first the run made).
    FileResult change(qsizetype index, RecordedChange &change);

    // Adds `mark` to the journal, and syncs it; a partly undone run stopped
    // by the user also says how many changes, counted from the last, the
    // undo got through, so that the next undo takes up from there.
    FileResult mark(UndoMark mark, qint64 undoneFromEnd = 0);

private:
    UndoJournal(int fd, const QString &path, qint64 size);
    bool failCheck(const QString &why);

    int m_fd = -1;
    qint64 m_size = 0;
    RecordedRun m_run;
    JournalCheck m_check;
    // Where the check has come to; the end of the last whole line.
    qint64 m_position = 0;
    bool m_checkOver = false;
    FileResult m_checked;
    std::vector<qint64> m_changeAt;
    // The part of the file read last for reading changes back.
    qint64 m_windowAt = 0;
    QByteArray m_window;
};

// Sets the run of the journal `path` aside, so that undo goes to the run
// before: said in the journal, however damaged it is.
FileResult setJournalAside(const QString &path);
