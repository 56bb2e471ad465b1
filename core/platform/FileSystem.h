#pragma once

#include "core/platform/FileResult.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class WorkAside;

// Which file an entry is, whatever its name: its device and inode.
struct FileId
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileId &) const = default;
};

// What an entry is in itself: a link is a link, wherever it leads.
enum class EntryKind : char { File, Folder, Link, Other };

// What tells an entry of a folder from another put in its place since it
// was read, across a run, a later undo and the folder mounted again. Found
// out from the folder itself (its file system's kind, as statfs tells it).
enum class EntryTelling : char {
    // Its device, inode number and birth time: inode numbers stay with
    // their entries, and a birth time tells an entry that took over a
    // freed inode number (ext4, xfs, btrfs, tmpfs and most others).
    InodeAndBirth,
    // Its device and inode number: on an overlay mount a change copies the
    // entry up, with a new birth time but the same inode number.
    Inode,
    // Its name, kind, size and modification time: FAT and exFAT (camera
    // cards) and FUSE file systems make inode numbers up as they go, anew
    // at every mount, so a number tells nothing once the card was out. The
    // folder is then told by its path on the same volume.
    Look,
};

// An entry's own size and modification time (a link's, not its target's).
struct EntryLook
{
    std::int64_t size = 0;
    std::int64_t modified = 0; // nanoseconds since the epoch

    bool operator==(const EntryLook &) const = default;
};

// What the file system reports of an entry, its name aside.
struct EntryData
{
    // Size and date of what the entry leads to (a link's target, or the
    // link itself when it dangles).
    std::int64_t size = 0;
    // Seconds since the epoch: the earlier of the birth time and the
    // modification time, or the modification time where the file system
    // keeps no birth time.
    std::int64_t created = 0;
    // Whether it leads to a folder (a link to a folder does).
    bool isFolder = false;
    EntryKind kind = EntryKind::File;
    // The entry itself, and what it leads to (itself unless it is a link).
    FileId id;
    FileId target;
    // When the entry itself was made, in nanoseconds; 0 where the file
    // system does not say. Tells a new file from an old one whose inode
    // number it took over.
    std::int64_t born = 0;
    EntryLook look;
};

// What tells an entry from another put in its place since it was read:
// what EntryTelling asks for, kept from a reading of it.
struct EntryIdentity
{
    FileId id;
    EntryKind kind = EntryKind::File;
    std::int64_t born = 0;
    EntryLook look;

    // Every field alike (isSameEntry compares what tells entries apart).
    bool operator==(const EntryIdentity &) const = default;

    // Whether `now`, read under the same name, is this entry as `telling`
    // tells entries apart.
    bool isSameEntry(const EntryIdentity &now, EntryTelling telling) const
    {
        if (kind != now.kind)
            return false;
        return telling == EntryTelling::Look ? look == now.look : id == now.id && born == now.born;
    }
};

inline EntryIdentity identityOf(const EntryData &entry)
{
    return {entry.id, entry.kind, entry.born, entry.look};
}

// What tells a folder from another put at its path since.
struct FolderIdentity
{
    FileId id;
    EntryTelling telling = EntryTelling::InodeAndBirth;
    // Where entries are told by their look: the volume it lies on (see
    // fs::volumeOf), empty where none can be read. The folder is then the
    // one at its path on that volume, whatever its inode number.
    QString volume;

    // Whether `now`, the folder found at this one's path, is this folder.
    bool isSameFolder(const FolderIdentity &now) const
    {
        if (telling == EntryTelling::Look)
            return now.telling == EntryTelling::Look && volume == now.volume;
        return id == now.id;
    }
};

// One entry, as the file system reports it.
struct DirEntry : EntryData
{
    QString name;
};

// Where one entry's name lies in a buffer of names.
struct NameSpan
{
    std::uint64_t at : 48 = 0;
    std::uint64_t size : 16 = 0;
};

// One entry of a folder's listing. A million are held at once: its name
// lies in the listing's one name buffer (a QString of its own costs 64
// bytes more).
struct ListedEntry : EntryData
{
    NameSpan name;
};

struct FolderListing
{
    FileResult result;
    // The folder that was read.
    FileId folder;
    // Every direct entry except "." and "..", in the order of their names
    // as text (QString's order, whatever their bytes).
    std::vector<ListedEntry> entries;
    // Every entry's name as the file system's bytes, each ended by a NUL.
    QByteArray names;

    // The name as shown (see fs::nameText).
    QString nameOf(const ListedEntry &entry) const;
    // Whether the name starts with a dot: a hidden entry.
    bool isHidden(const ListedEntry &entry) const { return names[static_cast<qsizetype>(entry.name.at)] == '.'; }
};

namespace fs {

// Told how many entries a listing has read so far; answers whether to go on.
using ListingProgress = std::function<bool(qsizetype entriesRead)>;

// A folder read in two parts, so that whoever reads it keeps only what it
// needs of each entry: every name at once, then each entry when asked. Its
// entries may be looked at from several threads at once.
class FolderReader
{
public:
    // Who puts the names in order: the reader itself, on a thread of its
    // own for a large folder, or whoever reads the folder (sortByName).
    enum class NameOrder { SortedAside, SortedByCaller };

    // Opens the folder (a link to a folder is followed) and appends the
    // name of every entry but "." and ".." to `names`, each ended by a NUL.
    // `names` must not change until the order is taken.
    FolderReader(const QString &folder, QByteArray &names, NameOrder nameOrder = NameOrder::SortedAside);
    // Waits for a sort aside.
    ~FolderReader();
    FolderReader(const FolderReader &) = delete;
    FolderReader &operator=(const FolderReader &) = delete;

    // Whether every name was read; the names read so far are kept anyway.
    const FileResult &result() const { return m_result; }
    // The folder that is read.
    const FileId &folder() const { return m_folder; }
    // Every entry's name in `names`, in the folder's own order.
    const std::vector<NameSpan> &names() const { return m_spans; }
    // Fills `entry` for entry `index`, with one statx (two for a link): a
    // link's size and date are its target's (its own when it dangles).
    // False when it is gone since its name was read.
    bool look(size_t index, EntryData &entry) const;
    // Puts the entries' indexes in the order of their names as text
    // (QString's order, whatever their bytes); looks may go on meanwhile.
    void sortByName();
    // The entries' indexes in the order of their names. Waits for a sort
    // aside, and ends the read: the folder is closed and names() emptied, so
    // that a reader kept while others go deeper holds nothing open and
    // little room.
    std::vector<std::uint32_t> takeOrder();

private:
    void closeFolder();

    FileResult m_result;
    FileId m_folder;
    const QByteArray &m_names;
    std::vector<NameSpan> m_spans;
    std::vector<std::uint32_t> m_order;
    int m_fd = -1;
    EntryTelling m_telling = EntryTelling::InodeAndBirth;
    // The sort aside, when there is one.
    std::unique_ptr<WorkAside> m_sorting;
};

// Lists the direct entries of a folder with one statx per entry (two for a
// link). A link is listed under its own name with its target's size and
// date (its own when it dangles). A listing its progress stops fails with
// ECANCELED.
FolderListing listFolder(const QString &folder, const ListingProgress &progress = {});

// Hands over the name and kind of each of a folder's direct entries, "."
// and ".." excepted, in the folder's own order, one at a time (a million
// names are never held at once): no stat per entry where the file system
// tells the kind while listing.
using NamedEntryTaker = std::function<void(const QString &name, EntryKind kind)>;
FileResult listNames(const QString &folder, const NamedEntryTaker &take);

// The number of direct entries of a folder, "." and ".." excepted; -1 when
// it cannot be read.
qsizetype countEntries(const QString &folder);

// Reads a regular file of at most `maxBytes`. Anything else (a folder, a
// pipe, a device, a larger file) is refused without blocking.
FileResult readFile(const QString &path, QByteArray &contents, qint64 maxBytes);

// Writes a file through a temporary file beside it that replaces the old
// one only once every byte is written and synced, so a crash or a full disk
// never leaves half a file behind. Not QSaveFile: it encodes the path as Qt
// encodes file names, which cannot give back the bytes of a name that is
// not UTF-8 (fs::nameBytes keeps them), and a failure here is the system's
// own reason, said in the program's words.
FileResult writeFileAtomically(const QString &path, const QByteArray &contents);

// Writes all of `bytes` to `fd`, going on after a short write; false with
// errno set when the system refuses.
bool writeAll(int fd, const QByteArray &bytes);

// Creates a folder and its missing parents.
FileResult makeFolders(const QString &path);

bool isFolder(const QString &path);

// Size, date, kind and identity of the entry a path leads to.
FileResult statPath(const QString &path, DirEntry &entry);

// Whether an entry of that path exists (a dangling link does); when not,
// the reason.
FileResult lookUp(const QString &path);

// The path with every link resolved; empty when it leads nowhere.
QString canonicalPath(const QString &path);

} // namespace fs
