#pragma once

// Which files are run journals, where they live, and how one is held while
// a run or an undo uses it. Only files named as Quillet names its journals,
// regular files of this user, are ever read or removed: whatever else lies
// in the folder (or in a folder the state folder links to) is not ours.

#include "core/platform/FileResult.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Where run journals are kept: $XDG_STATE_HOME/quillet, or
// ~/.local/state/quillet when that is not set to an absolute path.
QString journalFolder();

// The name of a journal started at `time`, numbered `attempt` within its
// millisecond, so that name order stays age order.
QString journalName(const QDateTime &time, int attempt);
// When the run of the journal `path` started, by its name; invalid for a
// name Quillet does not give.
QDateTime startedByName(const QString &path);

// The names of the journals in `folder`, the newest first.
QStringList journalsIn(const QString &folder);

// Removes the journals `names` of `folder`, except any that a run or an
// undo holds, and only from the folder itself: when `folder` is a link,
// nothing is removed through it.
void removeJournals(const QString &folder, const QStringList &names);

enum class JournalAccess {
    // Read while nobody changes it: refused while a run or an undo holds it.
    Read,
    // Held alone, read and added to, until closed: by an undo.
    Hold,
};

// Opens the journal `path` with `access`; -1 with the reason when it is not
// a journal of this user's, or when it is held by a run or an undo
// (EWOULDBLOCK, said as such).
int openJournal(const QString &path, JournalAccess access, FileResult &result);

// Why a journal held elsewhere cannot be used now.
QString journalInUse();

// Reads `size` bytes of the open journal `fd` from `at` into `bytes` (fewer
// at the end of the file).
FileResult readJournalBytes(int fd, qint64 at, qint64 size, QByteArray &bytes);
