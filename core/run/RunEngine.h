#pragma once

#include "core/job/SourceRow.h"
#include "core/journal/RunJournal.h"
#include "core/platform/OpenFolder.h"
#include "core/run/FolderGrouping.h"
#include "core/run/RenameChains.h"
#include "core/run/ResultRow.h"
#include "core/run/RunResults.h"
#include "core/run/RunSettings.h"
#include "core/run/RunSteps.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The steps of a run, in order. A run with no folders to make goes from
// renaming straight to completion.
enum class RunStep { Collect = 1, Rename, MakeFolders, MoveIntoFolders, Complete };

// One run, carried out item by item with no window: collecting (and
// deleting) the listed entries, renaming them, making the group folders,
// moving the entries into them and, at completion, numbering them again per
// folder. It keeps the result table, the counters and every failure; the
// window drives it and shows what it reports.
//
// The window may have its items done on another thread, one call at a time,
// and read the run only between them; the one exception is the result
// table (sharedResults), which it may read at any time through the table's
// own Reading.
class RunEngine
{
public:
    // `rows` are the listed entries, in list order; they must stay as they
    // are as long as the run is kept (its result table reads them). `folder` is the folder taken in. Each
    // change goes into `journal` before it is made; the journal is synced
    // after each step (on a thread of its own: no change of the next step
    // is made before the sync is over) and finished when the run completes
    // (after the per-folder renaming, when there is one).
    RunEngine(const std::vector<SourceRow> &rows, const RunSettings &settings, OpenFolder folder,
              RunJournal journal = RunJournal());

    RunStep step() const { return m_step; }
    // The item of the step done next, counted from 0.
    int position() const { return m_position; }
    // The last item of the step (its count less one).
    int lastItem() const;

    // Does the next item of the step, once the journal has caught up (it
    // waits for that). The last item also closes the step (the result
    // table after collecting, the folder plan after renaming) and moves on
    // to the next one; a step with nothing to do closes at once. Nothing
    // happens once the run has reached completion.
    void doItem();
    // Does items until `budget` has passed or the step has ended, whichever
    // comes first: at least one, unless the journal has not caught up
    // within the budget.
    void doItemsFor(std::chrono::nanoseconds budget);
    // Whether the journal's syncs are over, after waiting up to `wait` for
    // them; a sync that failed is then among the failures. Completion is
    // only over once this is true.
    bool journalCaughtUp(std::chrono::nanoseconds wait);

    // Called before each item with the step and the item; none by default.
    using ItemObserver = std::function<void(RunStep, int)>;
    void setBeforeItem(ItemObserver observer) { m_beforeItem = std::move(observer); }

    // Asks the run to stop after the item in hand: safe from any thread,
    // also while an item is being done. The next item ends the run instead
    // of doing anything (an entry a cycle of renames set aside first gets
    // its name, so that none is left under a temporary one): the journal
    // records that the run was stopped, and the run is at completion with
    // what it did so far. Completion's per-folder renaming stops the same
    // way. A run already over is left as it is.
    void stop() { m_stopAsked = true; }
    // Whether the run ended because it was asked to stop.
    bool wasStopped() const { return m_stopped; }

    // Completion's own work when entries are numbered per folder: renames
    // the entries moved into each folder, numbered from the start again,
    // for about `budget` at a time (at least one rename, once the journal
    // has caught up); true once every folder is done and the journal
    // finished.
    bool renamePerFolderFor(std::chrono::nanoseconds budget);

    const RunSettings &settings() const { return m_settings; }
    // The journal the run is recorded in; empty when none.
    const QString &journalPath() const { return m_journal.path(); }
    // The entries collected, with the names they have now; read on the
    // thread that does the items, or between them.
    const std::vector<ResultRow> &results() const { return m_results->rows(); }
    // The same table, for whoever shows it while items are being done, on
    // any thread: it stays whole for as long as it is held, after the run
    // has let it go or is gone itself.
    std::shared_ptr<const RunResults> sharedResults() const { return m_results; }
    // The source rows the results refer to.
    const std::vector<SourceRow> &sourceRows() const { return m_rows; }
    // The source row of result row `r`.
    const SourceRow &sourceOf(int r) const;
    // The folders of the plan, in order (empty names give no folder).
    const QStringList &folderNames() const { return m_plan.names; }
    const std::vector<Failure> &failures() const { return m_failures; }
    int deletedCount() const { return m_deleted; }
    int renamedCount() const { return m_renamed; }
    // Listed rows the run leaves as they are, not being among its rows.
    int leftOutCount() const { return m_settings.rows.leftOutCount(); }
    // Folders there were to move into: made by the run or found in place.
    int readyFolderCount() const;

    // Once the result table is no longer shown: lets it go (freed aside,
    // by whoever holds it last); counters, folders and failures stay.
    void releaseResults();
    // The source rows whose entries were deleted since the last call.
    std::vector<int> takeDeletedRows();
    // Result rows renamed since the last call, as the range that holds
    // them; first is -1 when none.
    std::pair<int, int> takeRenamedRows();

private:
    void collect();
    void rename();
    void makeFolder();
    void moveIntoFolder();
    // The folder plan, when folders are to be made, a slice per item;
    // then on to the next step.
    void closeRenaming();
    // Moves to `next`, at its first item, the step's changes synced.
    void advance(RunStep next);
    // Ends the run where it is when it was asked to stop; whether it did.
    bool endIfStopAsked();
    void finishJournal(const char *how);
    void noteJournalFailure(const FileResult &result);
    // Result row `r` has its new name: takeRenamedRows tells.
    void noteRenamed(int r);
    // The new name of result row `r` with the number `number`.
    QString newNameOf(int r, std::int64_t number) const;
    // Item `item` of `chains`, the result row `r`: renames it in `folder`,
    // or lets it wait for its new name; a failure is kept under
    // `failureName`. True when it was renamed.
    // The group folder `folder` stands for; empty for the folder itself.
    QString folderNameOf(const OpenFolder &folder) const;
    // Whether completion numbers the entries again in each folder.
    bool renamesPerFolder() const;
    bool renameInChain(RenameChains &chains, int item, int r, std::int64_t number, const OpenFolder &folder,
                       const QString &failureName);
    // Moves the entry of item `item` (result row `r`) aside to a temporary
    // name, to break a cycle of renames.
    void moveAside(RenameChains &chains, int item, int r, const OpenFolder &folder, const QString &failureName);
    // A failure, with a name of its own: it outlives the run's names.
    void fail(const QString &name, const QString &reason);
    // Whether the item in hand is the first of a batch, whose journal lines
    // are written ahead of it; counts it.
    bool batchDue();
    // Writes the journal's lines of the renames `chains` does next in
    // `folder` ahead of them; `moved` gives the result row of each of its
    // rows (none: they are the result rows).
    void writeRenamesAhead(const RenameChains &chains, const std::vector<int> *moved, const OpenFolder &folder);
    // Writes the journal's lines of the moves of the rows from `r` on
    // ahead of them.
    void writeMovesAhead(int r);
    // The folder of the plan result row `r` moves into; -1 when it stays
    // where it is.
    int folderToMoveInto(int r) const;

    const std::vector<SourceRow> &m_rows;
    RunSettings m_settings;
    OpenFolder m_folder;
    RunJournal m_journal;

    RunStep m_step = RunStep::Collect;
    int m_position = 0;
    std::atomic<bool> m_stopAsked = false;
    bool m_stopped = false;
    // The entries collecting found, in source order, made as it finds them
    // so that closing the step costs nothing. The names the run gives (the
    // result rows' and the rename chains' texts) are kept in it: a failure
    // keeps a copy of its own.
    std::shared_ptr<RunResults> m_results = std::make_shared<RunResults>();
    std::vector<Failure> m_failures;
    int m_deleted = 0;
    int m_renamed = 0;
    std::vector<int> m_deletedRows;
    ItemObserver m_beforeItem;
    // Items of the batch in hand still to do; at 0 the next item starts a
    // batch.
    int m_aheadLeft = 0;
    int m_renamedFrom = -1;
    int m_renamedTo = -1;
    // The order of the renames, while renaming.
    std::unique_ptr<RenameChains> m_chains;

    std::unique_ptr<FolderPlanner> m_planner; // while the plan is being made
    FolderPlan m_plan;
    std::vector<char> m_folderReady;          // made, or already there as a folder
    std::vector<std::vector<int>> m_movedInto; // result rows moved into each folder
    OpenFolder m_moveTarget; // the folder moved into, kept open between items
    FileResult m_moveTargetOpened;
    int m_moveTargetIndex = -1;

    // Where the per-folder renaming is: the folder, open, and the order of
    // its renames.
    int m_perFolderIndex = -1;
    OpenFolder m_perFolder;
    std::unique_ptr<RenameChains> m_perFolderChains;
};
