#include "core/run/FolderGrouping.h"

#include "core/job/NameParts.h"
#include "core/run/NewName.h"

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

QString groupFolder(const ResultRow &row, const SourceRow &source, const RunSettings &s)
{
    switch (s.grouping) {
    case Grouping::FirstCharacters:
        return s.count > 0 ? folderNameForKey(firstCharacters(row.name, s.count)) : QString();
    case Grouping::Extension:
        return folderNameForKey(source.extension());
    case Grouping::CreationDate:
        return folderNameForKey(source.createdText());
    case Grouping::FixedCount:
        break;
    }
    return {};
}

QString blockName(int k, const RunSettings &s)
{
    if (s.order == FolderOrder::NumberPerFolder)
        return QString::number(k + 1) + QStringLiteral("（") + s.countAsTyped + QStringLiteral("枚）");
    if (s.count == 1)
        return QString::number(k + 1);
    const std::int64_t a = std::int64_t(k) * s.count + s.start;
    return QString::number(a) + QStringLiteral("〜") + QString::number(a + s.count - 1);
}

FolderPlan planFolders(const std::vector<ResultRow> &rows, const std::vector<SourceRow> &sources, const RunSettings &s)
{
    FolderPlan plan;
    if (s.grouping == Grouping::FixedCount) {
        const int n = s.count;
        if (n <= 0)
            return plan;
        plan.perFolder = n;
        const int blocks = static_cast<int>((rows.size() + static_cast<size_t>(n) - 1) / static_cast<size_t>(n));
        for (int k = 0; k < blocks; ++k)
            plan.names << folderNameForKey(blockName(k, s));
        return plan;
    }
    // The last occurrence of each key decides its place and its letter case.
    struct Last
    {
        qsizetype row;
        QString name;
    };
    QHash<QString, Last> last;
    for (size_t r = 0; r < rows.size(); ++r) {
        const QString name = groupFolder(rows[r], sources[static_cast<size_t>(rows[r].source)], s);
        if (!name.isEmpty())
            last.insert(name.toCaseFolded(), {static_cast<qsizetype>(r), name});
    }
    std::vector<Last> ordered;
    ordered.reserve(static_cast<size_t>(last.size()));
    for (auto it = last.cbegin(); it != last.cend(); ++it)
        ordered.push_back(it.value());
    std::sort(ordered.begin(), ordered.end(), [](const Last &a, const Last &b) { return a.row < b.row; });
    for (const Last &l : ordered) {
        plan.byKey.insert(l.name.toCaseFolded(), static_cast<int>(plan.names.size()));
        plan.names << l.name;
    }
    return plan;
}

int folderOfRow(const FolderPlan &plan, const ResultRow &row, const SourceRow &source, int r, const RunSettings &s)
{
    if (s.grouping == Grouping::FixedCount) {
        if (plan.perFolder <= 0)
            return -1;
        const int k = r / plan.perFolder;
        return k < plan.names.size() && !plan.names[k].isEmpty() ? k : -1;
    }
    const QString name = groupFolder(row, source, s);
    return name.isEmpty() ? -1 : plan.byKey.value(name.toCaseFolded(), -1);
}
