#pragma once

#include "core/job/NaturalOrder.h"

#include <QString>

class PreferencesFile;

// How a folder is listed: whether a photo's creation date is the moment it
// was taken, as the file says, and whether names are in natural order.
// Each is a pair of its own beside "pref", whose three fields stay as they
// are; on unless its value is "0".
struct ListPreferences
{
    bool useDateTaken = true;
    bool naturalOrder = true;

    static inline const QString dateTakenName = QStringLiteral("dateTaken");
    static inline const QString naturalOrderName = QStringLiteral("naturalOrder");

    static ListPreferences read(const PreferencesFile &file);
    // Sets the pairs whose value differs from what the file gives, so that
    // a file is left as it was while these stay as they were.
    void write(PreferencesFile &file) const;

    NameComparison nameComparison() const { return naturalOrder ? NameComparison::Natural : NameComparison::Plain; }
    bool operator==(const ListPreferences &) const = default;
};
