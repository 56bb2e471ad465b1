#pragma once

#include "core/job/SourceRow.h"
#include "core/run/ResultRow.h"
#include "core/run/RunSettings.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <vector>

// The folder a key names: one path component, with the "/" of a date text
// and any control character turned into "-"; an empty text when the key
// gives no folder (empty, "." or "..").
QString folderNameForKey(const QString &key);

// The folder name of a result row (listed as `source`) when grouping by the
// first characters of its name, its extension or its date; empty when none.
QString groupFolder(const ResultRow &row, const SourceRow &source, const RunSettings &s);

// The folders a run creates, in order, and how to find a row's folder.
struct FolderPlan
{
    QStringList names;
    // Grouping by a key: folder names case-folded, to their place in `names`.
    QHash<QString, int> byKey;
    // A fixed count: rows per folder.
    int perFolder = 0;
};

// Grouping by a key: every distinct folder name once, ignoring case, at the
// place and in the letter case of its last occurrence. A fixed count: blocks
// of that many rows (none when the count is 0 or less), named by blockName.
// `sources` are the source rows the result rows refer to.
FolderPlan planFolders(const std::vector<ResultRow> &rows, const std::vector<SourceRow> &sources, const RunSettings &s);

// The same plan, made a slice of rows at a time, so that a run makes it
// without holding the window for the whole table. The rows, their sources
// and the settings must outlive it and stay as they are.
class FolderPlanner
{
public:
    FolderPlanner(const std::vector<ResultRow> &rows, const std::vector<SourceRow> &sources, const RunSettings &s);
    // Plans rows until `until` has passed (at least one row); true once
    // every row is planned.
    bool planRowsUntil(std::chrono::steady_clock::time_point until);
    // The plan, once every row is planned.
    FolderPlan takePlan();

private:
    struct Last
    {
        qsizetype row;
        QString name;
    };
    const std::vector<ResultRow> &m_rows;
    const std::vector<SourceRow> &m_sources;
    const RunSettings &m_settings;
    size_t m_next = 0;
    // The last occurrence of each key, case-folded: it decides the folder's
    // place and its letter case.
    QHash<QString, Last> m_last;
};

// The name of block k (0-based) of a fixed count of rows: "a〜b" with the
// numbers the rename gave its first and last rows (just k + 1 when the count
// is 1), or, when the entries are numbered per folder, "k+1（N枚）" with N as
// typed.
QString blockName(int k, const RunSettings &s);

// The index in the plan's names of row `r`'s folder (listed as `source`),
// or -1 when it has none.
int folderOfRow(const FolderPlan &plan, const ResultRow &row, const SourceRow &source, int r, const RunSettings &s);
