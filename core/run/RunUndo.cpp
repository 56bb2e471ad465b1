#include "core/run/RunUndo.h"

#include "core/platform/FreeInBackground.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

QString pathIn(const QString &folder, const QString &name)
{
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

const QString replacedSince = QStringLiteral("処理の後に別の項目に置き換えられています");
const QString goneSince = QStringLiteral("処理の後に移動または削除されています");
const QString nameTaken = QStringLiteral("元の名前「%1」は別の項目が使っています");
const QString folderNotEmpty = QStringLiteral("フォルダが空ではないため残しました");

} // namespace

RunUndo::RunUndo(std::unique_ptr<UndoJournal> journal, OpenFolder folder)
    : m_journal(std::move(journal)), m_folder(std::move(folder))
{
    // An undo the user stopped is taken up where it was: the changes after
    // that are undone already, and the group folders they were made in may
    // be gone with them.
    m_takenUpAt = static_cast<int>(std::clamp<qint64>(run().undoneFromEnd, 0, total()));
    m_done = m_takenUpAt;
}

std::unique_ptr<RunUndo> RunUndo::open(std::unique_ptr<UndoJournal> journal, FileResult &result)
{
    Q_ASSERT(journal->isChecked());
    result = journal->checked();
    if (!result.ok)
        return nullptr;
    OpenFolder folder = OpenFolder::open(journal->run().folderPath, result);
    if (!result.ok)
        return nullptr;
    if (!journal->run().folder.isSameFolder(folder.identity())) {
        result = FileResult::failed(QStringLiteral("処理の後に別のフォルダに置き換えられています"));
        return nullptr;
    }
    result = folder.checkWritable();
    if (!result.ok) {
        result.reason = QStringLiteral("フォルダに書き込めません（%1）").arg(result.reason);
        return nullptr;
    }
    return std::unique_ptr<RunUndo>(new RunUndo(std::move(journal), std::move(folder)));
}

RunUndo::Outcome RunUndo::outcome() const
{
    if (m_stopped)
        return Outcome::Stopped;
    if (m_failures.empty())
        return Outcome::Whole;
    return m_undone > 0 ? Outcome::Part : Outcome::Nothing;
}

void RunUndo::undoNext()
{
    if (finished() || m_stopped)
        return;
    if (m_stopAsked) {
        m_stopped = true;
        return;
    }
    RecordedChange change;
    const FileResult read = m_journal->change(total() - 1 - m_done, change);
    ++m_done;
    if (!read.ok) {
        // The journal changed under the undo: nothing more is done on its word.
        m_failures.push_back({run().journalPath, read.reason});
        m_done = total();
        return;
    }
    // A change the run did not make after all: read first (undo goes from
    // the end), its own lines passed over when they come. A run makes a
    // change with the same fields at most once, and only after its lines.
    if (change.unmade)
        return m_unmade.push_back(change);
    if (std::any_of(m_unmade.begin(), m_unmade.end(), [&](const RecordedChange &c) { return c.isSameChange(change); }))
        return;
    if (m_leftAlone.count({change.entry.device, change.entry.inode}) > 0)
        return;
    switch (change.action) {
    case JournalAction::Trash:
        bringBack(change);
        break;
    case JournalAction::Rename:
        renameBack(change);
        break;
    case JournalAction::Move:
        moveBack(change);
        break;
    case JournalAction::FolderMade:
        removeMadeFolder(change);
        break;
    case JournalAction::MakeFolder:
        // Only a folder the run made goes; its "made" line says so.
        break;
    }
}

void RunUndo::undoFor(std::chrono::nanoseconds budget)
{
    const auto until = std::chrono::steady_clock::now() + budget;
    do
        undoNext();
    while (!isOver() && std::chrono::steady_clock::now() < until);
}

FileResult RunUndo::recordOutcome()
{
    switch (outcome()) {
    case Outcome::Whole:
        return m_journal->mark(UndoMark::Undone);
    case Outcome::Part:
        // The changes a stopped undo got through before it was taken up
        // stay undone: the next one takes up from there too.
        return m_journal->mark(UndoMark::PartlyUndone, m_takenUpAt);
    case Outcome::Stopped:
        return m_done > m_takenUpAt ? m_journal->mark(UndoMark::PartlyUndone, m_done) : FileResult::done();
    case Outcome::Nothing:
        break;
    }
    return FileResult::done();
}

const OpenFolder *RunUndo::folderNamed(const QString &in, FileResult &result)
{
    result = FileResult::done();
    if (in.isEmpty())
        return &m_folder;
    auto found = m_groupFolders.find(in);
    if (found == m_groupFolders.end() || !found->second.isOpen()) {
        OpenFolder opened = m_folder.sub(in, result);
        if (!result.ok)
            return nullptr;
        found = m_groupFolders.insert_or_assign(in, std::move(opened)).first;
    }
    return &found->second;
}

bool RunUndo::holds(const OpenFolder &folder, const QString &name, const RecordedChange &change) const
{
    DirEntry entry;
    return folder.identify(name, entry).ok && change.isEntry(identityOf(entry), telling());
}

QString RunUndo::missing(const OpenFolder &folder, const QString &name) const
{
    return folder.lookUp(name).ok ? replacedSince : goneSince;
}

void RunUndo::fail(const RecordedChange &change, const QString &place, const QString &reason)
{
    m_failures.push_back({place, reason});
    // An entry an earlier change of which could not be undone is left, not
    // restored, however many of its later changes were.
    const Entry entry{change.entry.device, change.entry.inode};
    if (m_leftAlone.insert(entry).second && m_changedBack.count(entry) > 0)
        --m_restored;
}

void RunUndo::undone(const RecordedChange &change)
{
    ++m_undone;
    // No change of an entry left alone is undone (see undoNext).
    if (m_changedBack.emplace(change.entry.device, change.entry.inode).second)
        ++m_restored;
}

RunUndo::~RunUndo()
{
    // A million entries in each: freed aside, so that the window's thread,
    // which lets the undo go, does not wait for it.
    freeInBackground(std::move(m_leftAlone));
    freeInBackground(std::move(m_changedBack));
}

void RunUndo::renameBack(const RecordedChange &change)
{
    FileResult opened;
    const OpenFolder *folder = folderNamed(change.in, opened);
    const QString now = pathIn(change.in, change.target);
    if (!folder)
        return fail(change, now, opened.reason);
    // Mostly the entry is where the change put it: one look. Where it is
    // not, it may never have been renamed (the rename failed, or never came
    // after its line), or be back already.
    if (!holds(*folder, change.target, change)) {
        if (!holds(*folder, change.name, change))
            fail(change, now, missing(*folder, change.target));
        return;
    }
    const FileResult renamed = folder->rename(change.target, change.name);
    if (renamed.ok)
        undone(change);
    // Both names lead to it (two links): it was never renamed.
    else if (renamed.error != EEXIST || !holds(*folder, change.name, change))
        fail(change, now, renamed.error == EEXIST ? nameTaken.arg(change.name) : renamed.reason);
}

void RunUndo::moveBack(const RecordedChange &change)
{
    FileResult opened;
    const OpenFolder *from = folderNamed(change.in, opened);
    const QString now = pathIn(change.target, change.name);
    if (!from)
        return fail(change, now, opened.reason);
    // As for a rename: first where the move put it.
    const OpenFolder *group = folderNamed(change.target, opened);
    if (!group || !holds(*group, change.name, change)) {
        if (!holds(*from, change.name, change))
            fail(change, now, group ? missing(*group, change.name) : opened.reason);
        return;
    }
    const FileResult moved = group->moveInto(change.name, *from);
    if (moved.ok)
        undone(change);
    else if (moved.error != EEXIST || !holds(*from, change.name, change))
        fail(change, now, moved.error == EEXIST ? nameTaken.arg(change.name) : moved.reason);
}

void RunUndo::bringBack(const RecordedChange &change)
{
    FileResult opened;
    const OpenFolder *folder = folderNamed(change.in, opened);
    const QString place = pathIn(change.in, change.name);
    if (!folder)
        return fail(change, place, opened.reason);
    if (holds(*folder, change.name, change))
        return;
    const EntryIdentity trashed{change.entry, change.kind, change.born, change.look};
    const FileResult restored = folder->bringBackFromTrash(change.name, trashed, m_trash);
    if (restored.ok)
        undone(change);
    else
        fail(change, place, restored.error == EEXIST ? nameTaken.arg(change.name) : restored.reason);
}

void RunUndo::removeMadeFolder(const RecordedChange &change)
{
    DirEntry entry;
    // Gone already.
    if (!m_folder.identify(change.name, entry).ok)
        return;
    // A folder's look changes as entries come and go: where it is what
    // tells, the folder the run made is the empty folder of that name.
    const bool itsFolder = telling() == EntryTelling::Look ? entry.kind == EntryKind::Folder
                                                           : change.isEntry(identityOf(entry), telling());
    if (!itsFolder)
        return fail(change, change.name, replacedSince);
    m_groupFolders.erase(change.name);
    const FileResult removed = m_folder.removeEmptyFolder(change.name);
    if (removed.ok)
        ++m_undone;
    else
        fail(change, change.name, removed.error == ENOTEMPTY || removed.error == EEXIST ? folderNotEmpty : removed.reason);
}
