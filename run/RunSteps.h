#pragma once

#include "job/SourceRow.h"
#include "platform/FileResult.h"
#include "run/ResultRow.h"
#include "run/RunSettings.h"

#include <QString>

#include <vector>

// An entry that the run could not handle, and the reason.
struct Failure
{
    QString name;
    QString reason;
};

enum class DeleteOutcome { Kept, Deleted, Failed };

// Deletes the row's entry (`folder` ends with "/") when it meets the delete
// condition. A failed delete is logged and leaves the entry as it is.
DeleteOutcome deleteIfMatches(const SourceRow &row, const RunSettings &s, const QString &folder,
                              std::vector<Failure> &failures);

// The result table: every row that was neither deleted nor refused deletion
// (`leaveAlone`), whose entry still exists, in source order. An entry that
// vanished is logged.
std::vector<ResultRow> collectResults(const std::vector<SourceRow> &rows, const std::vector<char> &leaveAlone,
                                      const QString &folder, std::vector<Failure> &failures);

// Renames the row's entry, found in `folder` under the name the row
// records, to its new name without replacing anything, and records the
// name the entry really has afterwards.
FileResult renameRow(ResultRow &row, std::int64_t number, const RunSettings &s, const QString &keta,
                     const QString &folder);
