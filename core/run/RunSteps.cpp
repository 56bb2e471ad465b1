#include "core/run/RunSteps.h"

#include "core/job/DatesTaken.h"
#include "core/journal/RunJournal.h"
#include "core/platform/DateText.h"
#include "core/platform/LetterCase.h"
#include "core/platform/OpenFolder.h"
#include "core/run/DeleteCondition.h"
#include "core/run/NewName.h"
#include "core/run/RenameChains.h"

#include <utility>

namespace {

FileResult replacedSinceIntake()
{
    return FileResult::failed(QStringLiteral("読み込んだ後に別の項目に置き換えられています"));
}

// The creation date the entry `now` has, read the way its row's was: the
// date its photo was taken, or the file system's.
QString createdTextNow(const SourceRow &row, const EntryData &now, const OpenFolder &folder)
{
    if (row.dateTaken) {
        if (const std::optional<std::int64_t> taken = folder.dateTaken(row.name))
            return dateTextOfDay(dayOfDateTaken(*taken));
    }
    return dateText(now.created);
}

} // namespace

FileResult checkListedEntry(const OpenFolder &folder, const QString &name, const EntryIdentity &listed)
{
    DirEntry now;
    const FileResult found = folder.identify(name, now);
    if (!found.ok)
        return found;
    return listed.isSameEntry(identityOf(now), folder.telling()) ? FileResult::done() : replacedSinceIntake();
}

RowState collectRow(const SourceRow &row, const RunSettings &s, const OpenFolder &folder, RunJournal &journal,
                    std::vector<Failure> &failures)
{
    const QString &name = row.name;
    DirEntry now;
    FileResult found = folder.entry(name, now);
    if (found.ok && !row.identity.isSameEntry(identityOf(now), folder.telling()))
        found = replacedSinceIntake();
    if (!found.ok) {
        failures.push_back({name, found.reason});
        return RowState::Missing;
    }
    if (!s.deleteOn || !meetsDeleteCondition(row, s.deleteField, s.deleteText, s.deleteRelation))
        return RowState::Present;
    // The condition met the date listed: the entry must still have it.
    if (s.deleteField == DeleteField::CreationDate && createdTextNow(row, now, folder) != row.createdText()) {
        failures.push_back({name, QStringLiteral("読み込んだ後に作成日が変わっています")});
        return RowState::Changed;
    }
    FileResult trashed =
        journal.willDo(JournalAction::Trash, QString(), name, QString(), row.identity);
    if (trashed.ok)
        trashed = folder.moveToTrash(name);
    if (trashed.ok)
        return RowState::Deleted;
    failures.push_back({name, trashed.reason});
    return RowState::DeleteFailed;
}

ResultRow resultRowOf(const std::vector<SourceRow> &rows, int source)
{
    ResultRow r;
    r.name = rows[static_cast<size_t>(source)].name;
    r.source = source;
    return r;
}

namespace {

// Renames `from` to `to`, which differs from it only by letter case, in a
// folder that takes both for one entry: the file system may call the new
// name taken by the entry itself, so the entry goes through a temporary
// name, each step recorded as for a cycle. When the second step fails, the
// entry gets its own name back.
FileResult renameCaseOnly(const OpenFolder &folder, const QString &in, const QString &from, const QString &to,
                          const EntryIdentity &entry, RunJournal &journal)
{
    const QString temporary = RenameChains::temporaryName();
    const auto step = [&](const QString &a, const QString &b) {
        const FileResult recorded = journal.willDo(JournalAction::Rename, in, a, b, entry);
        return recorded.ok ? folder.rename(a, b) : recorded;
    };
    FileResult result = step(from, temporary);
    if (!result.ok)
        return result;
    result = step(temporary, to);
    if (!result.ok)
        step(temporary, from);
    return result;
}

} // namespace

RowRenamed renameRow(const ResultRow &row, const SourceRow &source, std::int64_t number, const RunSettings &s,
                     const OpenFolder &folder, const QString &in, RunJournal &journal)
{
    RowRenamed renamed;
    QString newName = composeNewName(s, source.name, number);
    if (!isOneComponent(newName)) {
        renamed.result = FileResult::failed(QStringLiteral("「%1」はファイル名に使えません").arg(newName));
        return renamed;
    }
    renamed.result = checkListedEntry(folder, row.name, source.identity);
    if (!renamed.result.ok) {
        renamed.replaced = true;
        // Undo must not look for it where its line said it would be. Not
        // said, undo reports the entry as gone, as it is.
        journal.notMade(JournalAction::Rename, in, row.name, newName, source.identity);
    } else if (fs::differOnlyByCase(row.name, newName) && folder.ignoresCase()) {
        renamed.result = renameCaseOnly(folder, in, row.name, newName, source.identity, journal);
    } else {
        // A name that stays is no change to record.
        if (newName != row.name)
            renamed.result = journal.willDo(JournalAction::Rename, in, row.name, newName, source.identity);
        if (renamed.result.ok)
            renamed.result = folder.rename(row.name, newName);
    }
    if (renamed.result.ok && newName != row.name)
        renamed.newName = std::move(newName);
    return renamed;
}
