#pragma once

// The words and fields of a journal's lines, shared by the journal that
// writes them and the reader that takes them back.

#include "core/journal/RunJournal.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace journal {

// No journal is read beyond this size: far above what a run of millions of
// entries writes (about 100 bytes a change, at most five changes an entry).
inline constexpr qint64 largestJournal = qint64(2) << 30;
// A longer line is not one a journal writes (three names of 255 bytes,
// percent-encoded, take under 2.5 KiB).
inline constexpr qsizetype longestLine = 64 * 1024;

// The first line of every journal.
inline constexpr char header[] = "quillet-journal 1";
// How a run ended, on its "end" line: every step done, or stopped by the
// user after the change in hand. Other words are read as an end too.
inline constexpr char completedWord[] = "completed";
inline constexpr char stoppedWord[] = "stopped";
// The last line, once the run has left the runs to undo.
inline constexpr char undoneWord[] = "undone";
// Added when an undo left some changes as they were: it may be tried again.
inline constexpr char partlyUndoneWord[] = "partly-undone";
inline constexpr char setAsideWord[] = "set-aside";
// Before a change's own fields: the change written ahead with those fields
// was not made after all (its entry was not the one listed any more).
inline constexpr char unmadeWord[] = "unmade";

QByteArray wordOf(JournalAction action);
std::optional<JournalAction> actionOf(const QByteArray &word);
QByteArray wordOf(EntryKind kind);
std::optional<EntryKind> kindOf(QByteArrayView word);

// A field of a line: the name's bytes with anything but letters, digits
// and "._~/" percent-encoded, so that spaces and line breaks cannot end
// it; "-" for none.
QByteArray field(const QString &text);
// The same field, added to the end of `line`: a run writes a million.
void appendField(QByteArray &line, const QString &text);
// A number field, added to the end of `line`.
void appendNumber(QByteArray &line, std::int64_t number);
void appendNumber(QByteArray &line, std::uint64_t number);
// The text of a field, "-" giving an empty one.
QString textOf(const QByteArray &field);

} // namespace journal
