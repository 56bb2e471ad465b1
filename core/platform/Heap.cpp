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
    const char *before = std::getenv(tunables);
    // Set by the user or by the first start: either way it stays as it is.
    if ((before && std::strstr(before, hugePages)) || !hugePagesWhenAsked())
        return;
    std::string value = before && *before ? std::string(before) + ':' : std::string();
    value += std::string(hugePages) + "=1";
    if (setenv(tunables, value.c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Not started again: the program goes on as it is, and what it starts
    // gets the environment it was given.
    if (before)
        setenv(tunables, before, 1);
    else
        unsetenv(tunables);
}

} // namespace

void setUpHeap(char **argv)
{
    restartWithHugePages(argv);
    // Only tuning: refused, the heap works as it did.
    mallopt(M_MMAP_THRESHOLD, ownMemoryFrom);
}

} // namespace fs
