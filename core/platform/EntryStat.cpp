/*
 * Reads entries with statx and splits each result in two: takeItself records the entry's own kind
 * and identity, takeContents the size, date and folder-ness of what it leads to. statEntry fills
 * both halves, identifyEntry only the first. entryTellingOf chooses by file system type what tells
 * entries apart, and keepWhatTells applies that choice to an entry already read.
 */
#include "core/platform/EntryStat.h"

#include <algorithm>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace fs {

namespace {

constexpr unsigned wanted = STATX_TYPE | STATX_SIZE | STATX_BTIME | STATX_MTIME | STATX_INO;

FileId fileIdOf(const struct statx &st)
{
    // statx gives the device in two halves; joined, they compare equal to the st_dev used by the
    // overload for stat.
    return {static_cast<std::uint64_t>(makedev(st.stx_dev_major, st.stx_dev_minor)), st.stx_ino};
}

std::int64_t bornOf(const struct statx &st)
{
    // In nanoseconds, unlike creationTime's seconds; 0 when the file system reports no birth time.
    return (st.stx_mask & STATX_BTIME) ? std::int64_t(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec : 0;
}

// A copy gets a new birth time but keeps its modification time, so the
// earlier of the two is the day the file was made.
std::int64_t creationTime(const struct statx &st)
{
    // Modified in 2020 and copied in 2024 gives 2020.
    return (st.stx_mask & STATX_BTIME) ? std::min<std::int64_t>(st.stx_btime.tv_sec, st.stx_mtime.tv_sec)
                                       : st.stx_mtime.tv_sec;
}

// Kind and identity of the entry itself.
void takeItself(const struct statx &st, EntryData &entry)
{
    entry.kind = kindOf(st.stx_mode);
    entry.id = fileIdOf(st);
    entry.born = bornOf(st);
    entry.look = {static_cast<std::int64_t>(st.stx_size),
                  std::int64_t(st.stx_mtime.tv_sec) * 1000000000 + st.stx_mtime.tv_nsec};
}

// Size, date and folder-ness of what the entry leads to.
void takeContents(const struct statx &st, EntryData &entry)
{
    entry.size = static_cast<std::int64_t>(st.stx_size);
    entry.created = creationTime(st);
    entry.isFolder = S_ISDIR(st.stx_mode);
    entry.target = fileIdOf(st);
}

} // namespace

bool statEntry(int dirFd, const char *name, bool followFirst, EntryData &entry)
{
    struct statx st;
    // When following fails, as on a dangling link, the entry itself is read below.
    if (followFirst && statx(dirFd, name, 0, wanted, &st) == 0) {
        takeItself(st, entry);
        takeContents(st, entry);
        return true;
    }
    if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW, wanted, &st) != 0)
        return false;
    takeItself(st, entry);
    takeContents(st, entry);
    // A link shows its target's size and date; a dangling one its own.
    struct statx target;
    // Overwrites the size, date, folder-ness and target just taken from the link; its kind, id,
    // birth time and look stay its own.
    if (entry.kind == EntryKind::Link && statx(dirFd, name, 0, wanted, &target) == 0)
        takeContents(target, entry);
    return true;
}

EntryKind kindOf(unsigned mode)
{
    if (S_ISREG(mode))
        return EntryKind::File;
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    if (S_ISLNK(mode))
        return EntryKind::Link;
    return EntryKind::Other;
}

bool identifyEntry(int dirFd, const char *name, EntryData &entry)
{
    struct statx st;
    if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME | STATX_SIZE | STATX_MTIME, &st)
        != 0)
        return false;
    takeItself(st, entry);
    return true;
}

EntryTelling entryTellingOf(int dirFd)
{
    struct statfs st;
    // A file system that cannot be queried is treated as the default case below.
    if (fstatfs(dirFd, &st) != 0)
        return EntryTelling::InodeAndBirth;
    switch (st.f_type) {
    case OVERLAYFS_SUPER_MAGIC:
        return EntryTelling::Inode;
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
    case FUSE_SUPER_MAGIC:
        return EntryTelling::Look;
    default:
        return EntryTelling::InodeAndBirth;
    }
}

void keepWhatTells(EntryTelling telling, EntryData &entry)
{
    // Inode and Look both lose the birth time; id and look are left as read.
    if (telling != EntryTelling::InodeAndBirth)
        entry.born = 0;
}

FileId fileIdOf(const struct stat &st)
{
    return {static_cast<std::uint64_t>(st.st_dev), st.st_ino};
}

} // namespace fs
