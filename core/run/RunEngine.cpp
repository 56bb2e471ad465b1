#include "core/run/RunEngine.h"

#include "core/journal/JournalFormat.h"
#include "core/platform/FreeInBackground.h"
#include "core/platform/LetterCase.h"
#include "core/run/NewName.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

// How many changes' lines go into the journal in one write(2), ahead of
// them: a write a change costs a run about a twentieth of its renames' time.
constexpr int changesWrittenAhead = 256;

} // namespace

RunEngine::RunEngine(const std::vector<SourceRow> &rows, const RunSettings &settings, OpenFolder folder,
                     RunJournal journal)
    : m_rows(rows),
      m_settings(settings),
      m_folder(std::move(folder)),
      m_journal(std::move(journal))
{
    m_results->reserve(rows.size());
    m_position = static_cast<int>(m_settings.rows.nextFrom(0, rows.size()));
}

int RunEngine::lastItem() const
{
    switch (m_step) {
    case RunStep::Collect:
        return static_cast<int>(m_rows.size()) - 1;
    case RunStep::Rename:
    case RunStep::MoveIntoFolders:
        return static_cast<int>(results().size()) - 1;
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
    if (!journalCaughtUp(budget))
        return;
    const RunStep step = m_step;
    do
        doItem();
    while (m_step == step && std::chrono::steady_clock::now() < until);
}

bool RunEngine::journalCaughtUp(std::chrono::nanoseconds wait)
{
    if (m_journal.stillSyncing(wait))
        return false;
    noteJournalFailure(m_journal.syncResult());
    return true;
}

void RunEngine::noteJournalFailure(const FileResult &result)
{
    if (!result.ok)
        fail(m_journal.path(), result.reason);
}

void RunEngine::doItem()
{
    if (m_step == RunStep::Complete)
        return;
    // Every change of the step before is on the disk before this one.
    noteJournalFailure(m_journal.syncResult());
    if (endIfStopAsked())
        return;
    if (m_beforeItem)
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
    // Everything the step did is on the disk before the next one makes a
    // change: its items wait for the sync begun here.
    noteJournalFailure(m_journal.stepEnded(static_cast<int>(m_step)));
    m_step = next;
    m_position = 0;
    m_aheadLeft = 0;
    if (next == RunStep::Complete && !renamesPerFolder())
        finishJournal(journal::completedWord);
}

bool RunEngine::endIfStopAsked()
{
    if (!m_stopAsked)
        return false;
    // No entry stays under a temporary name: the cycle that set it aside
    // is closed first (its renames follow one another, none waits).
    while (m_step == RunStep::Rename && m_chains && m_chains->hasRowAside())
        rename();
    if (m_step == RunStep::Complete)
        return true;
    m_chains.reset();
    m_planner.reset();
    m_moveTarget = OpenFolder();
    m_stopped = true;
    m_step = RunStep::Complete;
    m_position = 0;
    finishJournal(journal::stoppedWord);
    return true;
}

bool RunEngine::renamesPerFolder() const
{
    return m_settings.makeFolders && m_settings.order == FolderOrder::NumberPerFolder;
}

void RunEngine::finishJournal(const char *how)
{
    noteJournalFailure(m_journal.finish(QLatin1String(how)));
}

QString RunEngine::folderNameOf(const OpenFolder &folder) const
{
    // Renames happen in the folder itself or, when numbering again per
    // folder, in the group folder being renumbered.
    return &folder == &m_perFolder ? m_plan.names[m_perFolderIndex] : QString();
}

void RunEngine::closeRenaming()
{
    if (m_settings.makeFolders) {
        if (!m_planner)
            m_planner = std::make_unique<FolderPlanner>(results(), m_rows, m_settings);
        // About 8 ms of the plan per item: a million rows take a good part
        // of a second.
        if (!m_planner->planRowsUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(8)))
            return;
        m_plan = m_planner->takePlan();
        m_planner.reset();
        m_folderReady.assign(static_cast<size_t>(m_plan.names.size()), 0);
        m_movedInto.assign(static_cast<size_t>(m_plan.names.size()), {});
    }
    // With no folder names at all there is nothing to make or move.
    advance(m_plan.names.isEmpty() ? RunStep::Complete : RunStep::MakeFolders);
}

void RunEngine::collect()
{
    // Each item is a row the run takes: the rows it leaves out are passed by.
    const size_t end = m_rows.size();
    if (static_cast<size_t>(m_position) >= end) {
        advance(RunStep::Rename);
        return;
    }
    const SourceRow &row = m_rows[static_cast<size_t>(m_position)];
    const RowState state = collectRow(row, m_settings, m_folder, m_journal, m_failures);
    if (state == RowState::Present) {
        m_results->add(resultRowOf(m_rows, m_position));
    }
    if (state == RowState::Deleted) {
        ++m_deleted;
        m_deletedRows.push_back(m_position);
    }
    const size_t next = m_settings.rows.nextFrom(static_cast<size_t>(m_position) + 1, end);
    if (next == end) {
        advance(RunStep::Rename);
        return;
    }
    m_position = static_cast<int>(next);
}

void RunEngine::rename()
{
    const int rows = static_cast<int>(results().size());
    // Once every rename has settled, the items left make the folder plan.
    if (rows > 0 && !m_planner) {
        if (!m_chains)
            m_chains = std::make_unique<RenameChains>(
                rows, [this](int r) { return results()[static_cast<size_t>(r)].name; },
                [this](int r) { return newNameOf(r, r + m_settings.start); }, m_folder.ignoresCase());
        if (batchDue())
            writeRenamesAhead(*m_chains, nullptr, m_folder);
        const RenameChains::Next next = m_chains->next();
        const QString &oldName = sourceOf(next.row).name;
        if (next.action == RenameChains::Action::MoveAside) {
            moveAside(*m_chains, next.row, next.row, m_folder, oldName);
        } else if (next.action == RenameChains::Action::Rename
                   && renameInChain(*m_chains, next.row, next.row, next.row + m_settings.start, m_folder, oldName)) {
            ++m_renamed;
            noteRenamed(next.row);
        }
        m_position = std::min(m_chains->settledCount(), rows - 1);
        if (m_chains->settledCount() < rows)
            return;
        m_chains.reset();
    }
    closeRenaming();
}

QString RunEngine::newNameOf(int r, std::int64_t number) const
{
    return composeNewName(m_settings, sourceOf(r).name, number);
}

bool RunEngine::renameInChain(RenameChains &chains, int item, int r, std::int64_t number, const OpenFolder &folder,
                              const QString &failureName)
{
    const ResultRow &row = results()[static_cast<size_t>(r)];
    const QString oldName = row.name;
    const RowRenamed renamed = renameRow(row, sourceOf(r), number, m_settings, folder, folderNameOf(folder), m_journal);
    if (renamed.replaced)
        m_results->markReplaced(r);
    if (!renamed.newName.isNull())
        m_results->setName(r, m_results->keep(renamed.newName));
    if (renamed.result.ok) {
        chains.renamed(item, oldName);
        return true;
    }
    // The new name may be held by an entry that moves away later.
    if (renamed.result.error == EEXIST && chains.waitForName(item, newNameOf(r, number)))
        return false;
    fail(failureName, renamed.result.reason);
    chains.failed(item);
    return false;
}

bool RunEngine::batchDue()
{
    if (m_aheadLeft > 0) {
        --m_aheadLeft;
        return false;
    }
    m_aheadLeft = changesWrittenAhead - 1;
    return true;
}

void RunEngine::writeRenamesAhead(const RenameChains &chains, const std::vector<int> *moved, const OpenFolder &folder)
{
    if (!m_journal.isOpen())
        return;
    const QString in = folderNameOf(folder);
    for (const int item : chains.upcoming(changesWrittenAhead)) {
        const int r = moved ? (*moved)[static_cast<size_t>(item)] : item;
        const QString &name = results()[static_cast<size_t>(r)].name;
        const QString newName = newNameOf(r, m_settings.start + item);
        // A line only for a change that will be tried as it stands: a
        // rename of the letter case alone, where the folder takes both
        // names for one, goes through a temporary name. Each entry is
        // checked just before its change, which says in the journal when it
        // is not made after all.
        if (newName != name && isOneComponent(newName) && !(fs::differOnlyByCase(name, newName) && folder.ignoresCase()))
            m_journal.addAhead(JournalAction::Rename, in, name, newName, sourceOf(r).identity);
    }
    // Not written, each change writes its own line, and fails with it.
    m_journal.writeAhead();
}

void RunEngine::writeMovesAhead(int r)
{
    if (!m_journal.isOpen())
        return;
    const int end = std::min(r + changesWrittenAhead, lastItem() + 1);
    for (; r < end; ++r) {
        const int k = folderToMoveInto(r);
        if (k >= 0)
            m_journal.addAhead(JournalAction::Move, QString(), results()[static_cast<size_t>(r)].name, m_plan.names[k],
                               sourceOf(r).identity);
    }
    m_journal.writeAhead();
}

int RunEngine::folderToMoveInto(int r) const
{
    const ResultRow &row = results()[static_cast<size_t>(r)];
    const int k = folderOfRow(m_plan, row, sourceOf(r), r, m_settings);
    // An entry that is itself the folder of its group stays where it is.
    if (k < 0 || !m_folderReady[static_cast<size_t>(k)] || row.replaced || row.name == m_plan.names[k])
        return -1;
    return k;
}

void RunEngine::moveAside(RenameChains &chains, int item, int r, const OpenFolder &folder, const QString &failureName)
{
    const ResultRow &row = results()[static_cast<size_t>(r)];
    const QString temporary = m_results->keep(RenameChains::temporaryName());
    const EntryIdentity &identity = sourceOf(r).identity;
    FileResult moved = checkListedEntry(folder, row.name, identity);
    if (moved.ok)
        moved = m_journal.willDo(JournalAction::Rename, folderNameOf(folder), row.name, temporary, identity);
    if (moved.ok)
        moved = folder.rename(row.name, temporary);
    if (moved.ok) {
        const QString oldName = row.name;
        m_results->setName(r, temporary);
        chains.movedAside(item, oldName, temporary);
        return;
    }
    // Its rename was tried before (its new name was taken then).
    m_journal.notMade(JournalAction::Rename, folderNameOf(folder), row.name, newNameOf(r, m_settings.start + item),
                      identity);
    fail(failureName, moved.reason);
    chains.failed(item);
}

void RunEngine::makeFolder()
{
    const int k = m_position;
    const QString &name = m_plan.names[k];
    if (!name.isEmpty()) {
        FileResult made = m_journal.willDo(JournalAction::MakeFolder, QString(), name, QString(), EntryIdentity());
        if (made.ok)
            made = m_folder.makeFolder(name);
        // Only tidying up after an undo needs this line: a folder made
        // but not recorded is left in place then, never lost.
        DirEntry folder;
        if (made.ok && m_folder.identify(name, folder).ok)
            m_journal.folderMade(name, identityOf(folder));
        // A folder of that name already there is used as it is; a file or
        // a link of that name is not a folder to move into.
        if (made.ok || m_folder.isRealFolder(name))
            m_folderReady[static_cast<size_t>(k)] = 1;
        else
            fail(name, made.reason);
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
        if (batchDue())
            writeMovesAhead(r);
        const int k = folderToMoveInto(r);
        if (k >= 0) {
            const QString &name = results()[static_cast<size_t>(r)].name;
            const QString &folderName = m_plan.names[k];
            // Consecutive rows mostly share their folder: it stays open, as
            // long as it is still the entry of that name in the folder.
            if (k != m_moveTargetIndex || !m_folder.holds(folderName, m_moveTarget)) {
                m_moveTarget = m_folder.sub(folderName, m_moveTargetOpened);
                m_moveTargetIndex = k;
            }
            const EntryIdentity &identity = sourceOf(r).identity;
            FileResult moved = m_moveTargetOpened;
            if (moved.ok) {
                moved = checkListedEntry(m_folder, name, identity);
                // As for a rename (see renameRow).
                if (!moved.ok)
                    m_journal.notMade(JournalAction::Move, QString(), name, folderName, identity);
            }
            if (moved.ok)
                moved = m_journal.willDo(JournalAction::Move, QString(), name, folderName, identity);
            if (moved.ok)
                moved = m_folder.moveInto(name, m_moveTarget);
            if (moved.ok)
                m_movedInto[static_cast<size_t>(k)].push_back(r);
            else
                fail(name, moved.reason);
        }
    }
    if (r >= last) {
        m_moveTarget = OpenFolder();
        advance(RunStep::Complete);
        return;
    }
    ++m_position;
}

bool RunEngine::renamePerFolderFor(std::chrono::nanoseconds budget)
{
    const auto until = std::chrono::steady_clock::now() + budget;
    const QStringList &names = m_plan.names;
    if (m_stopped || m_perFolderIndex >= names.size())
        return journalCaughtUp(budget);
    // The moves are on the disk before the first rename.
    if (!journalCaughtUp(budget))
        return false;
    do {
        // Stopped between two renames, never with an entry set aside.
        if (m_stopAsked && !(m_perFolderChains && m_perFolderChains->hasRowAside())) {
            m_perFolderChains.reset();
            m_perFolder = OpenFolder();
            m_perFolderIndex = static_cast<int>(names.size());
            m_stopped = true;
            finishJournal(journal::stoppedWord);
            return journalCaughtUp(std::max(until - std::chrono::steady_clock::now(), {}));
        }
        if (!m_perFolderChains) {
            // The next folder that entries were moved into.
            do
                ++m_perFolderIndex;
            while (m_perFolderIndex < names.size() && m_movedInto[static_cast<size_t>(m_perFolderIndex)].empty());
            if (m_perFolderIndex >= names.size()) {
                m_perFolder = OpenFolder();
                finishJournal(journal::completedWord);
                return journalCaughtUp(std::max(until - std::chrono::steady_clock::now(), {}));
            }
            const std::vector<int> &moved = m_movedInto[static_cast<size_t>(m_perFolderIndex)];
            FileResult opened;
            m_perFolder = m_folder.sub(names[m_perFolderIndex], opened);
            if (!opened.ok) {
                for (int r : moved)
                    fail(results()[static_cast<size_t>(r)].name, opened.reason);
                continue;
            }
            // Numbered from the start again, in the order they were moved in.
            m_perFolderChains = std::make_unique<RenameChains>(
                static_cast<int>(moved.size()),
                [this, &moved](int i) { return results()[static_cast<size_t>(moved[static_cast<size_t>(i)])].name; },
                [this, &moved](int i) { return newNameOf(moved[static_cast<size_t>(i)], m_settings.start + i); },
                m_perFolder.ignoresCase());
            m_aheadLeft = 0;
        }
        if (batchDue())
            writeRenamesAhead(*m_perFolderChains, &m_movedInto[static_cast<size_t>(m_perFolderIndex)], m_perFolder);
        const RenameChains::Next next = m_perFolderChains->next();
        if (next.action == RenameChains::Action::Done) {
            m_perFolderChains.reset();
            continue;
        }
        const int r = m_movedInto[static_cast<size_t>(m_perFolderIndex)][static_cast<size_t>(next.row)];
        const QString name = results()[static_cast<size_t>(r)].name;
        if (next.action == RenameChains::Action::MoveAside)
            moveAside(*m_perFolderChains, next.row, r, m_perFolder, name);
        else if (renameInChain(*m_perFolderChains, next.row, r, m_settings.start + next.row, m_perFolder, name))
            noteRenamed(r);
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

void RunEngine::releaseResults()
{
    freeInBackground(std::exchange(m_results, std::make_shared<RunResults>()));
}

void RunEngine::fail(const QString &name, const QString &reason)
{
    m_failures.push_back({ownedCopy(name), reason});
}

const SourceRow &RunEngine::sourceOf(int r) const
{
    return m_rows[static_cast<size_t>(results()[static_cast<size_t>(r)].source)];
}

int RunEngine::readyFolderCount() const
{
    return static_cast<int>(std::count(m_folderReady.begin(), m_folderReady.end(), 1));
}

std::vector<int> RunEngine::takeDeletedRows()
{
    return std::exchange(m_deletedRows, {});
}

void RunEngine::noteRenamed(int r)
{
    m_renamedFrom = m_renamedFrom < 0 ? r : std::min(m_renamedFrom, r);
    m_renamedTo = std::max(m_renamedTo, r);
}

std::pair<int, int> RunEngine::takeRenamedRows()
{
    const std::pair<int, int> range{m_renamedFrom, m_renamedTo};
    m_renamedFrom = m_renamedTo = -1;
    return range;
}
