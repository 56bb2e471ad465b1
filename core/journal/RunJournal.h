#pragma once

#include "core/platform/FileResult.h"
#include "core/journal/JournalFiles.h"
#include "core/platform/FileSystem.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

// What a run is about to do to one entry; FolderMade follows a MakeFolder
// that made its folder (not one found in place).
enum class JournalAction { Trash, Rename, MakeFolder, FolderMade, Move };

// The record of one run, so that what it did can be seen, and undone, even
// after a crash or a power cut: each change is in the file before the change
// is made. A line says what the run is about to do: the lines of the
// changes a run makes next go into the file together, in one write(2), ahead
// of the first of them, so a line may name a change that was then not made
// (the run stopped, or the program was killed, before it; the entry's new
// name was still taken), which undo passes over. The file is synced to the disk
// once started, at the end of each step and at the end of the run, each
// time on a thread of its own (tens of megabytes of lines take a good part
// of a second on a slow disk); whoever makes the changes waits for the
// sync before the next step's first change. One change a line; names byte
// for byte, percent-encoded, so that any name fits on its line:
//
//   quillet-journal 1
//   folder <path> <device> <inode> [look <volume>]
//   started <local time>
//   <trash|rename|mkdir|move> <in> <name> <target> <device> <inode> <born> [<kind> <size> <modified>]
//   made - <name> - <device> <inode> <born> [<kind> <size> <modified>]
//   unmade <the fields of a change above it, not made after all>
//   step <n>
//   end <how>
//   undone <local time>      (or: set-aside, partly-undone <local time> [<n>])
//
// <in> is the group folder the change happens in, "-" for the folder
// itself; <target> is the new name of a rename, the folder of a move, "-"
// otherwise; device, inode and birth time (in nanoseconds, 0 where the file
// system keeps none) are those of the entry as it was listed.
// "made" follows an mkdir that made its folder (not one found in place).
// Where the file system makes inode numbers up at each mount (camera
// cards), the folder line ends with "look" and the volume ("-" when none
// could be read), and every change with the entry's kind (file, folder,
// link, other), size and modification time (ns): what tells it then.
// "undone" is added once the run has been undone, "set-aside" when the user
// gave up undoing it (its folder is gone, or its journal is damaged): undo
// then goes to the run before. "partly-undone" follows an undo that left
// some changes as they were: the run stays the one to undo; after an undo
// the user stopped, <n> says how many changes, counted from the last, it
// got through, and the next undo takes up from there.
//
// The journal is held locked (flock) from its start until the run ends, so
// that no other window takes the run for one cut short, undoes it or
// removes its journal while it goes on.
// How an undo left the run.
enum class UndoMark { Undone, PartlyUndone, SetAside };

class RunJournal
{
public:
    // No journal: records nothing, and every change may go ahead.
    RunJournal();
    RunJournal(RunJournal &&other) noexcept;
    RunJournal &operator=(RunJournal &&other) noexcept;
    RunJournal(const RunJournal &) = delete;
    RunJournal &operator=(const RunJournal &) = delete;
    ~RunJournal();

    // Starts the journal of a run on `folderPath` (the folder `folder`) in
    // `journalFolder`, made when missing; of the journals there, the
    // newest `kept` stay (this one included). Its first lines are written
    // and their sync begun; syncResult tells how that went.
    static RunJournal start(const QString &journalFolder, const QString &folderPath, const FolderIdentity &folder,
                            int kept, FileResult &result);

    bool isOpen() const { return m_fd >= 0; }
    const QString &path() const { return m_path; }

    // Writes what is about to happen, unless it was written ahead (the
    // changes written ahead after it are then written again when they
    // come, so that the lines stay in the order of the changes). When it
    // cannot be written the change must not be made: the result says why.
    FileResult willDo(JournalAction action, const QString &in, const QString &name, const QString &target,
                      const EntryIdentity &entry);
    // The changes about to be made next, in the order they will be made,
    // written ahead of them in one write(2): add each, then write them all.
    // willDo then finds a change among them in the file already (and lets
    // those before it go). A batch that cannot be written leaves nothing
    // of it in the file: each change then writes its own line, as without.
    void addAhead(JournalAction action, const QString &in, const QString &name, const QString &target,
                  const EntryIdentity &entry);
    FileResult writeAhead();
    // A change is not made after all (its entry is not the one listed any
    // more): said in the journal, so that undo passes over the lines it
    // has there (written ahead, or before an earlier try).
    FileResult notMade(JournalAction action, const QString &in, const QString &name, const QString &target,
                       const EntryIdentity &entry);
    // The folder `name` was made by the run (it was not there before).
    FileResult folderMade(const QString &name, const EntryIdentity &folder);
    // Step `step` is over: written, and the sync begun. The result is the
    // write's; syncResult tells how the sync went.
    FileResult stepEnded(int step);
    // The run is over: written, and the sync and close begun. The result is
    // the write's; syncResult tells the rest.
    FileResult finish(const QString &how);
    // Whether a sync begun by start, stepEnded or finish is still going after
    // waiting up to `wait` for it.
    bool stillSyncing(std::chrono::nanoseconds wait) const;
    // Waits for every sync begun and tells how they went (the first
    // failure), once: then done until the next one.
    FileResult syncResult();

    // How the journal is synced to the disk: fdatasync, unless a test
    // stands in for it (to see each sync, or make one fail). Called on the
    // syncing thread.
    using SyncFunction = std::function<int(int fd)>;
    void setSyncFunction(SyncFunction sync) { m_sync = std::move(sync); }

private:
    // Writes whole lines, or none of them: what a failed write(2) left of
    // them is cut off again, so that the next line starts a line.
    FileResult write(const QByteArray &lines);
    void appendChangeLine(QByteArray &line, JournalAction action, const QString &in, const QString &name,
                          const QString &target, const EntryIdentity &entry) const;
    // Syncs (and closes, with `thenClose`) on a thread of its own, after
    // the syncs begun before, and after removing the journals `removeFirst`
    // of `folder`.
    void syncAside(bool thenClose, const QString &folder = QString(), const QStringList &removeFirst = {});

    int m_fd = -1;
    QString m_path;
    // Entries are recorded with their look too.
    bool m_byLook = false;
    SyncFunction m_sync = fdatasync;
    // Once a sync failed, no line is sure to reach the disk: no change may
    // be made any more.
    FileResult m_broken;
    // Bytes written since the disk was last asked to start writing them.
    qsizetype m_unflushed = 0;
    // The length of the file: its whole lines.
    qint64 m_size = 0;
    // A change written ahead.
    struct AheadChange
    {
        JournalAction action;
        QString in, name, target;
        EntryIdentity entry;

        bool operator==(const AheadChange &) const = default;
    };
    // The changes written ahead not recorded yet: those from m_aheadNext on.
    std::vector<AheadChange> m_ahead;
    // Whether the change is among them; passes over it and those before.
    bool takeAhead(JournalAction action, const QString &in, const QString &name, const QString &target,
                   const EntryIdentity &entry);
    size_t m_aheadNext = 0;
    // Those added since, and their lines.
    std::vector<AheadChange> m_adding;
    QByteArray m_addedLines;
    // The syncs under way, one after the other, and what they came to.
    struct Syncing;
    std::unique_ptr<Syncing> m_syncing;
};
