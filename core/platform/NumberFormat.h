#pragma once

#include <QString>

#include <cstdint>

// A count as a sentence writes it: groups of three digits joined by commas
// ("700,000"), and 0 for zero.
QString numberText(std::int64_t value);

// "###,###", as the counters show a count: numberText, but no digits at all
// for zero.
QString countText(std::int64_t value);

// The value with at least `digits` digits, zero-padded on the left; a wider
// value keeps all its digits.
QString zeroPadded(std::int64_t value, int digits);

// The leading numeric part of a text (after leading spaces, an optional sign,
// then digits), 0 when there is none.
std::int64_t leadingNumber(const QString &text);
