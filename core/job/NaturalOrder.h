#pragma once

#include <QStringView>

// How the source list orders names: as plain text, unit by unit, or in
// natural order, where a run of digits counts as the number it writes
// (scan2 before scan10).
enum class NameComparison { Plain, Natural };

// Compares two names in natural order: each run of decimal digits (ASCII,
// full-width or any other script's) is compared as the number it writes,
// whatever its length, and stands where "0" stands among the other
// characters; the rest compare unit by unit. Names whose numbers differ
// only by leading zeros ("a01", "a1") compare equal. Negative, zero or
// positive, as QStringView::compare.
int naturalCompare(QStringView a, QStringView b);
