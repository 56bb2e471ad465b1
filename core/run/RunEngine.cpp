#include "core/run/RunEngine.h"

#include <algorithm>
#include <utility>

RunEngine::RunEngine(const std::vector<SourceRow> &rows, const RunSettings &settings, OpenFolder folder)
    : m_rows(rows),
      m_settings(settings),
      m_folder(std::move(folder))
{
    m_results.reserve(rows.size());
}

int RunEngine::lastItem() const
{
    switch (m_step) {
    case RunStep::Collect:
        return static_cast<int>(m_rows.size()) - 1;
    case RunStep::Rename:
    case RunStep::MoveIntoFolders:
        return static_cast<int>(m_results.size()) - 1;
    case RunStep::MakeFolders:
        return static_cast<int>(m_plan.names.size()) - 1;
    case RunStep::Complete:
        break;
    }
    return 0;
}

void RunEngine::doItemsFor(std::chrono::nanoseconds budget)
{
    const auto until = std::chrono::steady_clock::now() + budget;
    const RunStep step = m_step;
    do
        doItem();
    while (m_step == step && std::chrono::steady_clock::now() < until);
}

void RunEngine::doItem()
{
    if (m_beforeItem && m_step != RunStep::Complete)
        m_beforeItem(m_step, m_position);
    switch (m_step) {
    case RunStep::Collect:
        collect();
        break;
    case RunStep::Rename:
        rename();
        break;
    case RunStep::MakeFolders:
        makeFolder();
        break;
    case RunStep::MoveIntoFolders:
        moveIntoFolder();
        break;
    case RunStep::Complete:
        break;
    }
}

void RunEngine::advance(RunStep next)
{
    m_step = next;
    m_position = 0;
}

void RunEngine::closeCollecting()
{
    advance(RunStep::Rename);
}

void RunEngine::closeRenaming()
{
    if (m_settings.makeFolders) {
        m_plan = planFolders(m_results, m_settings);
        m_folderReady.assign(static_cast<size_t>(m_plan.names.size()), 0);
        m_movedInto.assign(static_cast<size_t>(m_plan.names.size()), {});
    }
    // With no folder names at all there is nothing to make or move.
    advance(m_plan.names.isEmpty() ? RunStep::Complete : RunStep::MakeFolders);
}

void RunEngine::collect()
{
    const int last = lastItem();
    if (last < 0) {
        closeCollecting();
        return;
    }
    const SourceRow &row = m_rows[static_cast<size_t>(m_position)];
    const RowState state = collectRow(row, m_settings, m_folder, m_failures);
    if (state == RowState::Present)
        m_results.push_back(resultRowOf(row));
    if (state == RowState::Deleted) {
        ++m_deleted;
        m_deletedRows.push_back(m_position);
    }
    if (m_position == last) {
        closeCollecting();
        return;
    }
    ++m_position;
}

void RunEngine::rename()
{
    const int last = lastItem();
    if (last >= 0) {
        ResultRow &row = m_results[static_cast<size_t>(m_position)];
        const FileResult renamed = renameRow(row, m_position + m_settings.start, m_settings, m_folder);
        if (renamed.ok) {
            ++m_renamed;
            if (m_renamedFrom < 0)
                m_renamedFrom = m_position;
            m_renamedTo = m_position;
        } else {
            m_failures.push_back({row[ResultRow::OldName], renamed.reason});
        }
    }
    if (m_position < last) {
        ++m_position;
        return;
    }
    closeRenaming();
}

void RunEngine::makeFolder()
{
    const int k = m_position;
    const QString &name = m_plan.names[k];
    if (!name.isEmpty()) {
        const FileResult made = m_folder.makeFolder(name);
        // A folder of that name already there is used as it is; a file or
        // a link of that name is not a folder to move into.
        if (made.ok || m_folder.isRealFolder(name))
            m_folderReady[static_cast<size_t>(k)] = 1;
        else
            m_failures.push_back({name, made.reason});
    }
    if (k == lastItem()) {
        advance(RunStep::MoveIntoFolders);
        return;
    }
    ++m_position;
}

void RunEngine::moveIntoFolder()
{
    const int last = lastItem();
    const int r = m_position;
    if (r <= last) {
        const ResultRow &row = m_results[static_cast<size_t>(r)];
        const int k = folderOfRow(m_plan, row, r, m_settings);
        const QStringList &names = m_plan.names;
        // An entry that is itself the folder of its group stays where it is.
        if (k >= 0 && m_folderReady[static_cast<size_t>(k)] && !row.replaced && row[ResultRow::Name] != names[k]) {
            const QString &name = row[ResultRow::Name];
            // Consecutive rows mostly share their folder: it stays open, as
            // long as it is still the entry of that name in the folder.
            if (k != m_moveTargetIndex || !m_folder.holds(names[k], m_moveTarget)) {
                m_moveTarget = m_folder.sub(names[k], m_moveTargetOpened);
                m_moveTargetIndex = k;
            }
            FileResult moved = m_moveTargetOpened;
            if (moved.ok)
                moved = checkListedEntry(m_folder, name, row.identity);
            if (moved.ok)
                moved = m_folder.moveInto(name, m_moveTarget);
            if (moved.ok)
                m_movedInto[static_cast<size_t>(k)].push_back(r);
            else
                m_failures.push_back({name, moved.reason});
        }
    }
    if (r >= last) {
        m_moveTarget = OpenFolder();
        advance(RunStep::Complete);
        return;
    }
    ++m_position;
}

void RunEngine::renamePerFolder()
{
    const QStringList &names = m_plan.names;
    for (int k = 0; k < names.size(); ++k) {
        const std::vector<int> &moved = m_movedInto[static_cast<size_t>(k)];
        if (moved.empty())
            continue;
        FileResult opened;
        const OpenFolder folder = m_folder.sub(names[k], opened);
        std::int64_t number = m_settings.start;
        for (int r : moved) {
            ResultRow &row = m_results[static_cast<size_t>(r)];
            const FileResult renamed = opened.ok ? renameRow(row, number, m_settings, folder) : opened;
            if (!renamed.ok)
                m_failures.push_back({row[ResultRow::Name], renamed.reason});
            ++number;
        }
    }
}

void RunEngine::releaseResults()
{
    std::vector<ResultRow>().swap(m_results);
}

int RunEngine::readyFolderCount() const
{
    return static_cast<int>(std::count(m_folderReady.begin(), m_folderReady.end(), 1));
}

std::vector<int> RunEngine::takeDeletedRows()
{
    return std::exchange(m_deletedRows, {});
}

std::pair<int, int> RunEngine::takeRenamedRows()
{
    const std::pair<int, int> range{m_renamedFrom, m_renamedTo};
    m_renamedFrom = m_renamedTo = -1;
    return range;
}
