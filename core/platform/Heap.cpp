#include "core/platform/Heap.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace fs {

namespace {

constexpr const char tunables[] = "GLIBC_TUNABLES";
constexpr const char hugePages[] = "glibc.malloc.hugetlb";
// Set for the restart only, so that it happens once whatever glibc makes of
// its variable; gone before anything else is started.
constexpr const char restarted[] = "QUILLET_RESTARTED_FOR_HUGE_PAGES";
constexpr int ownMemoryFrom = 1 << 20;

// Whether the kernel gives huge pages only to memory that asks for them:
// "always [madvise] never". With "always" every program has them already.
bool hugePagesWhenAsked()
{
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    return std::getline(setting, line) && line.find("[madvise]") != std::string::npos;
}

void restartWithHugePages(char **argv)
{
    if (std::getenv(restarted)) {
        unsetenv(restarted);
        return;
    }
    const char *given = std::getenv(tunables);
    // Set by the user: it stays as it is.
    if ((given && std::strstr(given, hugePages)) || !hugePagesWhenAsked())
        return;
    const bool hadTunables = given != nullptr;
    const std::string before = hadTunables ? given : "";
    const std::string value = (before.empty() ? std::string() : before + ':') + hugePages + "=1";
    if (setenv(tunables, value.c_str(), 1) != 0 || setenv(restarted, "1", 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    unsetenv(restarted);
    // Not started again: the program goes on as it is, and what it starts
    // gets the environment it was given.
    if (hadTunables)
        setenv(tunables, before.c_str(), 1);
    else
        unsetenv(tunables);
}

} // namespace

void setUpHeap(char **argv)
{
    restartWithHugePages(argv);
    // Only tuning: refused, the heap works as it did.
    mallopt(M_MMAP_THRESHOLD, ownMemoryFrom);
    // No "fast bins": small blocks freed are merged with their neighbours
    // as they are freed, not all at once by the next large allocation,
    // which with a million names freed kept the window's thread for a
    // third of a second.
    mallopt(M_MXFAST, 0);
}

void giveBackFreedHeap()
{
    malloc_trim(0);
}

} // namespace fs
