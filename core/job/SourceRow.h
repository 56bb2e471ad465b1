#pragma once

#include "core/platform/FileSystem.h"

#include <QString>

#include <array>
#include <cstdint>
#include <limits>

// Which entry a row stands for, as intake saw it. The run checks it again
// before it deletes, renames or moves the entry, so that it never acts on
// something put in its place since.
// What the source list sorts by.
enum class SortKey { Name, Extension, Size, Created };
// The keys a row keeps its place for: every key but the date, which comes
// later for photos (see SourceRow::dateTaken) and is sorted by itself.
constexpr int placedKeyCount = 3;

// A Julian day as a row keeps it: the nearest day 32 bits hold, or
// unknownDay for a date that could not be worked out.
constexpr std::int32_t unknownDay = std::numeric_limits<std::int32_t>::min();
std::int32_t dayOfRow(std::int64_t julianDay);

// One entry taken in, as a row of the source list. It keeps the entry's
// data as it is; texts are made from it when asked for.
struct SourceRow
{
    QString name;
    std::int64_t size = 0;
    EntryIdentity identity;
    // The row's place in the list sorted by name, extension and size
    // (names and extensions ignoring case); rows whose keys are equal share
    // it. Made once at intake, so that a sort compares numbers.
    std::array<std::uint32_t, placedKeyCount> places{};
    // The day the creation date text shows, as a Julian day: sorting by date
    // follows the date, not its text, whatever the locale writes. A million
    // rows are held at once: 32 bits reach beyond year 5,000,000, and a day
    // past them is the last they hold (see dayOfRow).
    std::int32_t createdDay = 0;
    // The row's place in the list as it was taken in: dates read later find
    // their rows by it, whatever order the list is in by then.
    std::uint32_t listedAt = 0;
    // Whether createdDay is the day the photo was taken, as the file says,
    // rather than a day the file system keeps.
    bool dateTaken = false;

    // The extension field, as the rules and the lists take it.
    QString extension() const;
    // The creation date as text, as intake dates are written; empty for a
    // date that could not be worked out.
    QString createdText() const;
};
