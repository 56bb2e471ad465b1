#pragma once

// One line of a journal read back and checked: a journal is data that may
// have been damaged or edited since, so every field must be what the
// journal writes there before anything acts on it.

#include "core/journal/RunJournal.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// One change a journal recorded, as the run was about to make it: the
// fields of its line (see RunJournal). `in` and, for a move, `target` are
// group folders, empty for the folder itself.
struct RecordedChange
{
    JournalAction action = JournalAction::Rename;
    QString in;
    QString name;
    QString target;
    FileId entry;
    std::int64_t born = 0;
    // In a journal whose entries are told by their look (see RunJournal).
    bool hasLook = false;
    EntryKind kind = EntryKind::File;
    EntryLook look;
    // The line says that the change of the same fields, written before it,
    // was not made.
    bool unmade = false;

    // Whether `now`, read under the name the change gave, is its entry,
    // as `telling` tells entries apart.
    bool isEntry(const EntryIdentity &now, EntryTelling telling) const
    {
        if (telling == EntryTelling::Look)
            return kind == now.kind && look == now.look;
        return entry == now.id && born == now.born;
    }
    // Whether `other` is a line of the same change.
    bool isSameChange(const RecordedChange &other) const
    {
        return action == other.action && entry == other.entry && born == other.born && look == other.look
               && name == other.name && target == other.target && in == other.in;
    }
};

enum class JournalLineKind { Folder, Started, Change, StepEnded, Ended, Undone, PartlyUndone, SetAside };

struct JournalLine
{
    JournalLineKind kind = JournalLineKind::Change;
    RecordedChange change;       // Change
    QString folderPath;          // Folder: an absolute path
    FolderIdentity folder;       // Folder
    QDateTime started;           // Started
    int step = 0;                // StepEnded
    bool stopped = false;        // Ended: the user stopped the run
    qint64 undoneFromEnd = 0;    // PartlyUndone: where a stopped undo got to
};

// The line `line` (without its line break), or none when it is not a line
// a journal holds: an unknown word, a field missing or left over, a name
// that is not one entry's name (empty, "." or "..", holding "/" or a NUL),
// a number that is not one.
std::optional<JournalLine> readJournalLine(QByteArrayView line);
