#pragma once

#include <functional>
#include <string>

// What a bare C++ program does for the same work, with no window: the
// references of the benchmark.
namespace bench {

// Whether the bare program checks, as a run does, that each entry is still
// the one listed: one statx of every entry before the renames begin, one
// before each rename, and two before each move (the folder moved into, the
// entry); and whether it also writes a journal line before each change.
enum class Checks { None, AsARun, AsARunWithJournal };

// readdir, statx and the date text of every direct entry, kept in a table.
// Returns the number of entries.
long bareListing(const std::string &folder);

// The same for every entry under the folder, nested ones too.
long bareRecursiveListing(const std::string &folder);

// Renames photo i to its new name for every i below `count`, without
// replacing; false on the first failure. With checks, a statx of the entry
// comes before each rename.
bool bareRenames(const std::string &folder, int count, Checks checks);

// The same renames, one per tick of a 0 ms Qt timer and nothing else: the
// most that a run doing one item per tick can reach. Runs an event loop.
bool timerRenames(const std::string &folder, int count);

// The renames, then (when `grouping`) a folder "jpg" (the old extension) and every entry
// moved into it, then one recursive listing of the result.
bool bareRun(const std::string &folder, int count, bool grouping, Checks checks);

// What a bare program run apart gave: whether it worked, and its time.
struct Apart
{
    bool ok = false;
    double ms = 0;
};

// Runs a bare program (plain system calls, nothing of Qt) in a child process
// of its own, timed there: the benchmark process's memory is then Quillet's
// and its harness's alone, never a bare program's tables beside Quillet's.
Apart apart(const std::function<bool()> &work);

} // namespace bench
