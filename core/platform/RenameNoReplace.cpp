/*
 * Tries the kernel's atomic no-replace rename first and, where that is not supported, reserves the
 * target name before renaming onto it.
 */
#include "core/platform/RenameNoReplace.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs {

int renameNoReplace(int fromFd, const char *from, int toFd, const char *to)
{
    if (renameat2(fromFd, from, toFd, to, RENAME_NOREPLACE) == 0)
        return 0;
    // These two can mean that the flag or the call is not supported; other errors, EEXIST among
    // them, are final.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    return renameByClaiming(fromFd, from, toFd, to);
}

int renameByClaiming(int fromFd, const char *from, int toFd, const char *to)
{
    struct stat st;
    if (fstatat(fromFd, from, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    // The placeholder must be of the same kind: rename puts a folder only over an empty folder,
    // and a file or link only over a non-folder.
    const bool folder = S_ISDIR(st.st_mode);
    if (folder) {
        if (mkdirat(toFd, to, 0700) != 0)
            return errno;
    } else {
        const int fd = openat(toFd, to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno;
        close(fd);
    }
    if (renameat(fromFd, from, toFd, to) != 0) {
        // Saved first, since removing the placeholder may change errno.
        const int error = errno;
        unlinkat(toFd, to, folder ? AT_REMOVEDIR : 0);
        return error;
    }
    return 0;
}

} // namespace fs
