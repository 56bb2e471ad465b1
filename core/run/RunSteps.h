#pragma once

#include "core/job/SourceRow.h"
#include "core/platform/FileResult.h"
#include "core/run/Failure.h"
#include "core/run/ResultRow.h"
#include "core/run/RunSettings.h"

#include <QString>

#include <vector>

class OpenFolder;
class RunJournal;

// What step 1 found for one source row.
// Missing also stands for an entry that is no longer the one listed;
// Changed for one whose date changed since the delete condition read it;
// LeftOut for a row the run does not take.
enum class RowState : char { Present, Missing, Changed, Deleted, DeleteFailed, LeftOut };

// Whether the entry `name` in `folder` is still the one listed (the same
// file, of the same kind); when not, why.
FileResult checkListedEntry(const OpenFolder &folder, const QString &name, const EntryIdentity &listed);

// Step 1 for one source row: looks its entry up in `folder`, checks that
// it is still the one listed and, when deletion is on and the row meets
// the condition, moves it to the trash, once the journal has it. A missing
// or replaced entry and an entry the trash would not take are logged; each
// leaves the entry alone.
RowState collectRow(const SourceRow &row, const RunSettings &s, const OpenFolder &folder, RunJournal &journal,
                    std::vector<Failure> &failures);

// The row of the result table for source row `source`, whose entry step 1
// found present.
ResultRow resultRowOf(const std::vector<SourceRow> &rows, int source);

// What renaming a row's entry came to.
struct RowRenamed
{
    FileResult result;
    // The entry is no longer the one listed: the run leaves it alone.
    bool replaced = false;
    // The name the entry has now, when the rename changed it; null otherwise.
    QString newName;
};

// Renames the row's entry (listed as `source`), found in `folder` (the
// group folder `in`, or the folder itself when empty) under the name the row
// records, to its new name without replacing anything, once the journal has
// it. An entry that is no longer the one listed is left alone. The row is
// left as it is: the caller records what became of it.
RowRenamed renameRow(const ResultRow &row, const SourceRow &source, std::int64_t number, const RunSettings &s,
                     const OpenFolder &folder, const QString &in, RunJournal &journal);
