/*
 * Works out which folders a run needs and which one a row belongs to. FolderCount builds the plan
 * from the whole result list, and folderOfRow then looks rows up in it, so both need the same
 * grouping and n. Groupings 0 to 2 go through groupFolder and match names ignoring case; grouping
 * 3 goes by row position alone.
 */
#include "run/FolderGrouping.h"

#include "job/NameParts.h"
#include "run/NewName.h"

#include <algorithm>

QString folderNameForKey(const QString &key)
{
    QString name = key;
    // "/" and control characters have no place in a folder name.
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || isControlCharacter(c))
            c = QLatin1Char('-');
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

QString groupFolder(const ResultRow &row, int grouping, int n)
{
    switch (grouping) {
    case 0:
        return n > 0 ? folderNameForKey(firstCharacters(row[ResultRow::Name], n)) : QString();
    case 1:
        return folderNameForKey(row[ResultRow::Extension]);
    case 2:
        return folderNameForKey(row[ResultRow::Created]);
    default:
        return {};
    }
}

QString blockName(int k, int n, std::int64_t start, int order, const QString &countText)
{
    if (order == 1)
        return QString::number(k + 1) + QStringLiteral("（") + countText + QStringLiteral("枚）");
    if (n == 1)
        return QString::number(k + 1);
    // The cast keeps the product from overflowing int. With k = 2, n = 5 and start = 1 the name is
    // 11〜15.
    const std::int64_t a = std::int64_t(k) * n + start;
    return QString::number(a) + QStringLiteral("〜") + QString::number(a + n - 1);
}

FolderPlan FolderCount(const std::vector<ResultRow> &rows, int grouping, int n, std::int64_t start, int order,
                       const QString &countText)
{
    FolderPlan plan;
    if (grouping == 3) {
        if (n <= 0)
            return plan;
        plan.perFolder = n;
        // Rounds up: 12 rows in blocks of 5 give (12 + 4) / 5 = 3 folders.
        const int blocks = static_cast<int>((rows.size() + static_cast<size_t>(n) - 1) / static_cast<size_t>(n));
        for (int k = 0; k < blocks; ++k) {
            const QString name = folderNameForKey(blockName(k, n, start, order, countText));
            plan.names << name;
        }
        return plan;
    }
    // The last occurrence of each key decides its place and its letter case.
    struct Last
    {
        qsizetype row;
        QString name;
    };
    // insert replaces an earlier value, so rows jpg, png, JPG leave png from row 1 and JPG from
    // row 2.
    QHash<QString, Last> last;
    for (size_t r = 0; r < rows.size(); ++r) {
        const QString name = groupFolder(rows[r], grouping, n);
        if (!name.isEmpty())
            last.insert(name.toCaseFolded(), {static_cast<qsizetype>(r), name});
    }
    std::vector<Last> ordered;
    ordered.reserve(static_cast<size_t>(last.size()));
    for (auto it = last.cbegin(); it != last.cend(); ++it)
        ordered.push_back(it.value());
    // QHash iterates in no fixed order; the row numbers, all different, restore the order of the
    // list.
    std::sort(ordered.begin(), ordered.end(), [](const Last &a, const Last &b) { return a.row < b.row; });
    for (const Last &l : ordered) {
        // The size before the append is the index the name is about to get.
        plan.byKey.insert(l.name.toCaseFolded(), static_cast<int>(plan.names.size()));
        plan.names << l.name;
    }
    return plan;
}

int folderOfRow(const FolderPlan &plan, const ResultRow &row, int r, int grouping, int n)
{
    if (grouping == 3) {
        if (plan.perFolder <= 0)
            return -1;
        // Row 7 with 5 rows per folder gives k = 1.
        const int k = r / plan.perFolder;
        return k < plan.names.size() && !plan.names[k].isEmpty() ? k : -1;
    }
    const QString name = groupFolder(row, grouping, n);
    return name.isEmpty() ? -1 : plan.byKey.value(name.toCaseFolded(), -1);
}
