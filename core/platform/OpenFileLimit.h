#pragma once

#include "core/platform/FileResult.h"

#include <cstdint>

namespace fs {

// How many files the process may have open at once.
struct OpenFileLimit
{
    // Whether the limit could be raised (or needed no raising); when not,
    // the system's reason, and `files` is the limit as it was.
    FileResult raised;
    std::uint64_t files = 0;
};

// Raises the limit of open files the process keeps to itself (the soft
// limit) to the most the system lets it have (the hard limit), as programs
// that stay open for long do: the system starts programs with a soft limit
// kept low for old programs that wait on descriptors with select().
OpenFileLimit raiseOpenFileLimit();

} // namespace fs
