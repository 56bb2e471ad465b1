#pragma once

#include "core/journal/UndoJournal.h"
#include "core/platform/OpenFolder.h"
#include "core/platform/Trash.h"
#include "core/run/Failure.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// Undoing a run its journal recorded, change by change in reverse order,
// with a run's own care: it works inside the run's folder, never replaces
// an entry, and touches an entry only when it is still the one the journal
// names. Folders the run made go when they are empty again; entries it
// moved to the trash come back from there. A change that was never made,
// or that is undone already (an undo cut short and started again), is
// passed over; anything else that cannot be undone is a failure, reported
// under the entry's name now, and the entry is left as it is, its earlier
// changes too. It touches only entries in the run's folder and in the group
// folders the journal names, each opened without following a link.
class RunUndo
{
public:
    // How much of the run an undo gave back.
    enum class Outcome {
        // Everything: nothing was left as it was.
        Whole,
        // Some changes were undone, others left as they were.
        Part,
        // Nothing could be undone.
        Nothing,
        // Stopped by the user before every change was undone: the run
        // stays the one to undo, for the rest.
        Stopped,
    };

    // Opens the folder of the run of `journal`, checked: none when its path
    // no longer leads to the folder the run worked in, with the reason.
    static std::unique_ptr<RunUndo> open(std::unique_ptr<UndoJournal> journal, FileResult &result);
    ~RunUndo();

    const RecordedRun &run() const { return m_journal->run(); }
    // Changes to undo in all, and those undone (or passed over) so far.
    int total() const { return static_cast<int>(m_journal->changeCount()); }
    int done() const { return m_done; }
    bool finished() const { return m_done == total(); }
    // Asks the undo to stop after the change in hand: safe from any thread,
    // also while a change is being undone.
    void stop() { m_stopAsked = true; }
    // Every change is undone (or left), or the undo stopped when asked.
    bool isOver() const { return finished() || m_stopped; }
    // Changes undone (not passed over, not left).
    int undoneCount() const { return m_undone; }
    // Entries that came back to where and what they were before the run, and
    // entries (or folders the run made) left as they are now, each with a
    // failure saying why.
    int restoredCount() const { return m_restored; }
    int leftCount() const { return static_cast<int>(m_leftAlone.size()); }
    Outcome outcome() const;

    // Undoes the next change.
    void undoNext();
    // Undoes changes until `budget` has passed, none is left or the undo
    // was asked to stop; at least one, unless it was.
    void undoFor(std::chrono::nanoseconds budget);

    // Records the outcome in the journal: undone, so that undoing again goes
    // to the run before; partly undone, so that it can be tried again for
    // the rest (when stopped, from where it stopped); nothing when nothing
    // was undone.
    FileResult recordOutcome();

    const std::vector<Failure> &failures() const { return m_failures; }

private:
    RunUndo(std::unique_ptr<UndoJournal> journal, OpenFolder folder);

    // The folder `in` names: the run's folder, or one of its group folders.
    const OpenFolder *folderNamed(const QString &in, FileResult &result);
    // Whether `folder` holds the entry of `change` under `name`: the same
    // inode and birth time, so that a new entry that took over a freed
    // inode number is not taken for it; the same kind, size and
    // modification time where inode numbers are made up at each mount.
    bool holds(const OpenFolder &folder, const QString &name, const RecordedChange &change) const;
    // What tells the run's entries apart, as its journal says.
    EntryTelling telling() const { return run().folder.telling; }

    void renameBack(const RecordedChange &change);
    void moveBack(const RecordedChange &change);
    void bringBack(const RecordedChange &change);
    void removeMadeFolder(const RecordedChange &change);
    // Why the entry `name` of `folder`, expected to be `id`, is not.
    QString missing(const OpenFolder &folder, const QString &name) const;
    // The entry of `change` stays where it is now, at `place`, for
    // `reason`: its earlier changes are left too.
    void fail(const RecordedChange &change, const QString &place, const QString &reason);
    // A change of an entry was undone.
    void undone(const RecordedChange &change);

    std::unique_ptr<UndoJournal> m_journal;
    OpenFolder m_folder;
    std::map<QString, OpenFolder> m_groupFolders;
    fs::TrashedEntries m_trash;
    int m_done = 0;
    int m_takenUpAt = 0; // where a stopped undo had got to
    int m_undone = 0;
    std::atomic<bool> m_stopAsked = false;
    bool m_stopped = false;
    std::vector<Failure> m_failures;
    // Entries left where they are, and entries with a change undone, by
    // device and inode.
    using Entry = std::pair<std::uint64_t, std::uint64_t>;
    std::set<Entry> m_leftAlone;
    // Changes the journal says were not made: few (entries replaced while
    // the run went on).
    std::vector<RecordedChange> m_unmade;
    std::set<Entry> m_changedBack;
    // Entries with a change undone and none left.
    int m_restored = 0;
};
