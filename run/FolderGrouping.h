#pragma once

#include "run/ResultRow.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The folder a key names: one path component, with the "/" of a date text
// and any control character turned into "-"; an empty text when the key
// gives no folder (empty, "." or "..").
QString folderNameForKey(const QString &key);

// The folder name of a result row for grouping 0 (the first `n` characters
// of its name), 1 (its extension) or 2 (its date); empty when none.
QString groupFolder(const ResultRow &row, int grouping, int n);

// The folders a run creates, in order, and how to find a row's folder.
struct FolderPlan
{
    QStringList names;
    // Groupings 0 to 2: folder names case-folded, to their place in `names`.
    QHash<QString, int> byKey;
    // Grouping 3: rows per folder.
    int perFolder = 0;
};

// Groupings 0 to 2: every distinct folder name once, ignoring case, at the
// place and in the letter case of its last occurrence. Grouping 3: blocks of
// `n` rows (none when `n` is 0 or less), named by blockName.
FolderPlan FolderCount(const std::vector<ResultRow> &rows, int grouping, int n, std::int64_t start, int order,
                       const QString &countText);

// The name of block k (0-based) of `n` rows: "a〜b" with the numbers the
// rename gave its first and last rows (just k + 1 when n is 1), or, when the
// entries are numbered per folder, "k+1（N枚）" with N as typed.
QString blockName(int k, int n, std::int64_t start, int order, const QString &countText);

// The index in the plan's names of row `r`'s folder, or -1 when it has none.
int folderOfRow(const FolderPlan &plan, const ResultRow &row, int r, int grouping, int n);
