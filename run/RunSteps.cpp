#include "run/RunSteps.h"

#include "platform/FileSystem.h"
#include "run/DeleteCondition.h"
#include "run/NewName.h"

DeleteOutcome deleteIfMatches(const SourceRow &row, const RunSettings &s, const QString &folder,
                              std::vector<Failure> &failures)
{
    const QString &name = row[SourceRow::Name];
    if (!fs::lookUp(folder + name).ok)
        return DeleteOutcome::Kept; // the closing pass reports it
    if (!meetsDeleteCondition(row, s.deleteField, s.deleteText, s.deleteRelation))
        return DeleteOutcome::Kept;
    const FileResult removed = fs::removeEntry(folder + name);
    if (removed.ok)
        return DeleteOutcome::Deleted;
    failures.push_back({name, removed.reason});
    return DeleteOutcome::Failed;
}

std::vector<ResultRow> collectResults(const std::vector<SourceRow> &rows, const std::vector<char> &leaveAlone,
                                      const QString &folder, std::vector<Failure> &failures)
{
    std::vector<ResultRow> results;
    results.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const SourceRow &row = rows[i];
        if (!row[SourceRow::DeleteMark].isEmpty() || (i < leaveAlone.size() && leaveAlone[i]))
            continue;
        const FileResult found = fs::lookUp(folder + row[SourceRow::Name]);
        if (!found.ok) {
            failures.push_back({row[SourceRow::Name], found.reason});
            continue;
        }
        ResultRow r;
        r[ResultRow::Name] = row[SourceRow::Name];
        r[ResultRow::Extension] = row[SourceRow::Extension];
        r[ResultRow::SizeKey] = row[SourceRow::SizeKey];
        r[ResultRow::Created] = row[SourceRow::Created];
        r[ResultRow::OldName] = row[SourceRow::Name];
        results.push_back(std::move(r));
    }
    return results;
}

FileResult renameRow(ResultRow &row, std::int64_t number, const RunSettings &s, const QString &keta,
                     const QString &folder)
{
    const QString newName = composeNewName(s, row[ResultRow::OldName], number, keta);
    if (!isOneComponent(newName))
        return FileResult::failed(QStringLiteral("「%1」はファイル名に使えません").arg(newName));
    const FileResult renamed = fs::renameNoReplace(folder + row[ResultRow::Name], folder + newName);
    if (renamed.ok)
        row[ResultRow::Name] = newName;
    return renamed;
}
