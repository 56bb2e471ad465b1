#pragma once

#include "core/platform/FileResult.h"
#include "core/platform/FileSystem.h"
#include "core/platform/Trash.h"

#include <QString>

#include <cstdint>
#include <optional>

// A folder held open while a run works in it. Every operation takes a name
// relative to it, so the run stays in the folder it started in even when
// that folder's path is renamed or replaced meanwhile, and no name is ever
// followed through a link into somewhere else.
class OpenFolder
{
public:
    OpenFolder() = default;
    OpenFolder(OpenFolder &&other) noexcept;
    OpenFolder &operator=(OpenFolder &&other) noexcept;
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;
    ~OpenFolder();

    // Opens the folder at `path` (a link the user chose as the folder is
    // followed).
    static OpenFolder open(const QString &path, FileResult &result);
    // Opens the sub-folder `name`; a link of that name is refused.
    OpenFolder sub(const QString &name, FileResult &result) const;

    bool isOpen() const { return m_fd >= 0; }
    // Whether entries can be renamed, made and moved in it: a read-only
    // card or a folder of someone else's says so before anything is tried.
    FileResult checkWritable() const;
    // Which folder this is.
    const FileId &id() const { return m_id; }
    // What tells it from another folder put at its path since: reads the
    // volume where entries are told by their look.
    FolderIdentity identity() const;
    // What tells its entries apart.
    EntryTelling telling() const { return m_telling; }
    // Whether names that differ only by letter case are one entry here
    // (a camera card); found out the first time it is asked.
    bool ignoresCase() const;

    // Kind, identity, size and date of the entry `name` (a link itself,
    // with its target's size and date).
    FileResult entry(const QString &name, DirEntry &entry) const;
    // Kind, identity and birth time of the entry `name` itself (all that
    // `entry` gives but its name, size and date), with one system call.
    FileResult identify(const QString &name, DirEntry &entry) const;
    // Whether the entry `name` is still the folder `folder`, opened from it
    // before, and not something put in its place since.
    bool holds(const QString &name, const OpenFolder &folder) const;

    // When the photo or video `name` was taken, as the file says (see
    // fs::readDateTaken); none when it does not say. Safe from several
    // threads at once.
    std::optional<std::int64_t> dateTaken(const QString &name) const;

    // Whether the entry `name` exists (a dangling link does); when not, why.
    FileResult lookUp(const QString &name) const;
    // Whether `name` is a folder itself, not a link to one.
    bool isRealFolder(const QString &name) const;

    // Moves that one entry to the trash: a link itself, never its target;
    // a folder with everything in it. Nothing is ever removed for good.
    FileResult moveToTrash(const QString &name) const;

    // Brings the entry `entry`, moved to the trash from this folder as
    // `name`, back under that name, without replacing anything.
    FileResult bringBackFromTrash(const QString &name, const EntryIdentity &entry, fs::TrashedEntries &trash) const;

    // Renames an entry without ever replacing another: plain rename(2)
    // overwrites. Renaming an entry to its own name is done at once.
    FileResult rename(const QString &from, const QString &to) const;

    // Moves the entry `name` into `target` under the same name, without
    // replacing anything there.
    FileResult moveInto(const QString &name, const OpenFolder &target) const;

    // Creates the folder `name`; an existing entry of that name is a failure.
    FileResult makeFolder(const QString &name) const;
    // Removes the folder `name` when it is empty; anything in it keeps it.
    FileResult removeEmptyFolder(const QString &name) const;

private:
    explicit OpenFolder(int fd);

    int m_fd = -1;
    FileId m_id;
    enum class LetterCase : char { NotKnown, Told, Ignored };
    mutable LetterCase m_letterCase = LetterCase::NotKnown;
    EntryTelling m_telling = EntryTelling::InodeAndBirth;
};
