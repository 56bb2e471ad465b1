/*
 * Sorts result rows into folders, either by a key worked out for each row or in blocks of a fixed
 * count. For keys, FolderPlanner goes through the rows in slices and notes the last occurrence of
 * each name in m_last, which takePlan turns into ordered names and a lookup. folderOfRow later
 * works out a row's name again to find its place, so it needs the settings the plan was made with.
 */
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
    // The first characters come from the new name, but the extension and the date come from the
    // source row.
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
    // Widened before multiplying, so that k times the count can't overflow an int. With a count of
    // 4 and a start of 5, block 2 begins at 2 * 4 + 5 = 13 and is named "13〜16".
    const std::int64_t a = std::int64_t(k) * s.count + s.start;
    return QString::number(a) + QStringLiteral("〜") + QString::number(a + s.count - 1);
}

FolderPlan planFolders(const std::vector<ResultRow> &rows, const std::vector<SourceRow> &sources, const RunSettings &s)
{
    FolderPlanner planner(rows, sources, s);
    planner.planRowsUntil(std::chrono::steady_clock::time_point::max());
    return planner.takePlan();
}

FolderPlanner::FolderPlanner(const std::vector<ResultRow> &rows, const std::vector<SourceRow> &sources,
                             const RunSettings &s)
    : m_rows(rows), m_sources(sources), m_settings(s)
{
}

bool FolderPlanner::planRowsUntil(std::chrono::steady_clock::time_point until)
{
    // A fixed count needs no look at the rows.
    if (m_settings.grouping == Grouping::FixedCount)
        return true;
    // The clock is read once per batch of rows: reading it costs about as
    // much as planning a row.
    constexpr size_t rowsPerLook = 256;
    while (m_next < m_rows.size()) {
        const size_t end = std::min(m_rows.size(), m_next + rowsPerLook);
        for (; m_next < end; ++m_next) {
            const ResultRow &row = m_rows[m_next];
            const QString name = groupFolder(row, m_sources[static_cast<size_t>(row.source)], m_settings);
            // A later row replaces both place and spelling: "JPG" at row 0 and "jpg" at row 5
            // leave row 5 and "jpg".
            if (!name.isEmpty())
                m_last.insert(name.toCaseFolded(), {static_cast<qsizetype>(m_next), name});
        }
        // Checked after the batch, so a call whose time is already up still moves m_next on, and
        // the next call resumes there.
        if (std::chrono::steady_clock::now() >= until)
            break;
    }
    return m_next >= m_rows.size();
}

FolderPlan FolderPlanner::takePlan()
{
    FolderPlan plan;
    if (m_settings.grouping == Grouping::FixedCount) {
        const int n = m_settings.count;
        if (n <= 0)
            return plan;
        plan.perFolder = n;
        // Rounded up, so a partly filled last block gets its folder too: 10 rows by 4 make (10 +
        // 3) / 4 = 3 blocks.
        const int blocks = static_cast<int>((m_rows.size() + static_cast<size_t>(n) - 1) / static_cast<size_t>(n));
        for (int k = 0; k < blocks; ++k)
            plan.names << folderNameForKey(blockName(k, m_settings));
        return plan;
    }
    std::vector<Last> ordered;
    ordered.reserve(static_cast<size_t>(m_last.size()));
    for (auto it = m_last.cbegin(); it != m_last.cend(); ++it)
        ordered.push_back(it.value());
    // QHash iterates in arbitrary order, so the row numbers restore the table's. No two are equal,
    // as a row is stored under one key at most.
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
