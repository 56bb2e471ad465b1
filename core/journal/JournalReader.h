#pragma once

#include "core/journal/RunJournal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// One change a journal recorded, as the run was about to make it: the
// fields of its line (see RunJournal).
struct RecordedChange
{
    JournalAction action = JournalAction::Rename;
    QString in;
    QString name;
    QString target;
    FileId entry;
    std::int64_t born = 0;
};

// A run as its journal tells it.
struct RecordedRun
{
    QString journalPath;
    QString folderPath;
    FileId folder;
    QDateTime started;
    // The journal records at least one change.
    bool hasChanges = false;
    // The last step that ended (0 when none did).
    int lastStepEnded = 0;
    bool ended = false;
    bool undone = false;
    // The user gave up undoing it.
    bool setAside = false;
    // Every change, in the order the run made them; read only when asked.
    std::vector<RecordedChange> changes;

    bool canBeUndone() const { return hasChanges && !undone && !setAside; }
};

enum class JournalDetail {
    // What a journal says of its run as a whole: read from its first and
    // last lines, however long it is.
    Summary,
    // That and every change.
    Changes,
};

// Reads the journal at `path`. A last line cut short (a power cut while it
// was written) is left out.
FileResult readJournal(const QString &path, JournalDetail detail, RecordedRun &run);

// The newest run of the journals in `folder` that can be undone: it
// changed something and was neither undone nor set aside.
std::optional<RecordedRun> latestRunToUndo(const QString &folder);

// The run of the newest journal in `folder` when it changed something and
// never ended (the program was stopped mid-run), and can still be undone.
std::optional<RecordedRun> interruptedRun(const QString &folder);
