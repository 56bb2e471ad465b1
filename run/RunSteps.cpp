/*
 * Takes a run's rows from lookup and optional deletion, through a result table of the entries
 * still present, to renaming. Row states link the first two steps by index, so both lists must
 * keep the same order. Lookup and delete failures join the caller's list, while a rename failure
 * is only returned.
 */
#include "run/RunSteps.h"

#include "platform/OpenFolder.h"
#include "run/DeleteCondition.h"
#include "run/NewName.h"

RowState collectRow(const SourceRow &row, const RunSettings &s, const OpenFolder &folder,
                    std::vector<Failure> &failures)
{
    const QString &name = row[SourceRow::Name];
    const FileResult found = folder.lookUp(name);
    if (!found.ok) {
        failures.push_back({name, found.reason});
        return RowState::Missing;
    }
    if (!s.deleteOn || !meetsDeleteCondition(row, s.deleteField, s.deleteText, s.deleteRelation))
        return RowState::Present;
    const FileResult removed = folder.remove(name);
    if (removed.ok)
        return RowState::Deleted;
    failures.push_back({name, removed.reason});
    return RowState::DeleteFailed;
}

std::vector<ResultRow> collectResults(const std::vector<SourceRow> &rows, const std::vector<RowState> &states)
{
    std::vector<ResultRow> results;
    results.reserve(rows.size());
    // Stops at the shorter list: with 5 rows and 3 states, rows 3 and 4 get no result.
    for (size_t i = 0; i < rows.size() && i < states.size(); ++i) {
        // A refused deletion drops the row too, so it gets no result to rename.
        if (states[i] != RowState::Present)
            continue;
        const SourceRow &row = rows[i];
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
                     const OpenFolder &folder)
{
    // Built from OldName, which stays fixed, so renaming a row again does not stack changes.
    QString newName = composeNewName(s, row[ResultRow::OldName], number, keta);
    if (!isOneComponent(newName))
        return FileResult::failed(QStringLiteral("「%1」はファイル名に使えません").arg(newName));
    const FileResult renamed = folder.rename(row[ResultRow::Name], newName);
    // After a failure Name keeps its previous value, which the next rename looks for.
    if (renamed.ok)
        row[ResultRow::Name] = std::move(newName);
    return renamed;
}
