#pragma once

#include <QString>

#include <cstdint>

// The abbreviated date text of the user's locale (date only). Intake, the
// delete condition and grouping by date all use this one text.
QString dateText(std::int64_t secondsSinceEpoch);

// The local day of a moment, as a Julian day.
std::int64_t localDay(std::int64_t secondsSinceEpoch);

// The same text for a Julian day, formatted once per distinct day and then
// shared by every row of that day: a folder of 100,000 photos holds only a
// few hundred days. Safe to call from any thread.
QString dateTextOfDay(std::int64_t julianDay);
