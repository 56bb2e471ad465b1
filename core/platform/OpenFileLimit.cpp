/*
 * Sets the soft descriptor limit to the hard one, which needs no privilege; on failure the old
 * limit is returned, or 0 when it could not be read.
 */
#include "core/platform/OpenFileLimit.h"

#include <cerrno>
#include <sys/resource.h>

namespace fs {

OpenFileLimit raiseOpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return {FileResult::failed(errno), 0};
    if (limit.rlim_cur == limit.rlim_max)
        return {FileResult::done(), limit.rlim_cur};
    const rlim_t before = limit.rlim_cur;
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
        return {FileResult::failed(errno), before};
    return {FileResult::done(), limit.rlim_cur};
}

} // namespace fs
