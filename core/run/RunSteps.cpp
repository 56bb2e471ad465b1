#include "core/run/RunSteps.h"

#include "core/journal/RunJournal.h"
#include "core/platform/DateText.h"
#include "core/platform/OpenFolder.h"
#include "core/run/DeleteCondition.h"
#include "core/run/NewName.h"

namespace {

FileResult replacedSinceIntake()
{
    return FileResult::failed(QStringLiteral("読み込んだ後に別の項目に置き換えられています"));
}

} // namespace

FileResult checkListedEntry(const OpenFolder &folder, const QString &name, const EntryIdentity &listed)
{
    DirEntry now;
    const FileResult found = folder.identify(name, now);
    if (!found.ok)
        return found;
    return identityOf(now) == listed ? FileResult::done() : replacedSinceIntake();
}

RowState collectRow(const SourceRow &row, const RunSettings &s, const OpenFolder &folder, RunJournal &journal,
                    std::vector<Failure> &failures)
{
    const QString &name = row[SourceRow::Name];
    DirEntry now;
    FileResult found = folder.entry(name, now);
    if (found.ok && identityOf(now) != row.identity)
        found = replacedSinceIntake();
    if (!found.ok) {
        failures.push_back({name, found.reason});
        return RowState::Missing;
    }
    if (!s.deleteOn || !meetsDeleteCondition(row, s.deleteField, s.deleteText, s.deleteRelation))
        return RowState::Present;
    // The condition met the date listed: the entry must still have it.
    if (s.deleteField == DeleteField::CreationDate && dateText(now.created) != row[SourceRow::Created]) {
        failures.push_back({name, QStringLiteral("読み込んだ後に作成日が変わっています")});
        return RowState::Changed;
    }
    FileResult trashed =
        journal.willDo(JournalAction::Trash, QString(), name, QString(), row.identity.id, row.identity.born);
    if (trashed.ok)
        trashed = folder.moveToTrash(name);
    if (trashed.ok)
        return RowState::Deleted;
    failures.push_back({name, trashed.reason});
    return RowState::DeleteFailed;
}

ResultRow resultRowOf(const SourceRow &row)
{
    ResultRow r;
    r[ResultRow::Name] = row[SourceRow::Name];
    r[ResultRow::Extension] = row[SourceRow::Extension];
    r[ResultRow::SizeKey] = row[SourceRow::SizeKey];
    r[ResultRow::Created] = row[SourceRow::Created];
    r[ResultRow::OldName] = row[SourceRow::Name];
    r.identity = row.identity;
    return r;
}

FileResult renameRow(ResultRow &row, std::int64_t number, const RunSettings &s, const OpenFolder &folder,
                     const QString &in, RunJournal &journal)
{
    QString newName = composeNewName(s, row[ResultRow::OldName], number);
    if (!isOneComponent(newName))
        return FileResult::failed(QStringLiteral("「%1」はファイル名に使えません").arg(newName));
    FileResult renamed = checkListedEntry(folder, row[ResultRow::Name], row.identity);
    if (!renamed.ok)
        row.replaced = true;
    // A name that stays is no change to record.
    else if (newName != row[ResultRow::Name])
        renamed = journal.willDo(JournalAction::Rename, in, row[ResultRow::Name], newName, row.identity.id,
                                 row.identity.born);
    if (renamed.ok)
        renamed = folder.rename(row[ResultRow::Name], newName);
    if (renamed.ok)
        row[ResultRow::Name] = std::move(newName);
    return renamed;
}
