#pragma once

#include <QString>

#include <cstdint>

// "###,###": groups of three digits joined by commas, no leading zeros, and
// no digits at all for zero.
QString countText(std::int64_t value);

// The value with at least `digits` digits, zero-padded on the left; a wider
// value keeps all its digits.
QString zeroPadded(std::int64_t value, int digits);

// The leading numeric part of a text (after leading spaces, an optional sign,
// then digits), 0 when there is none.
std::int64_t leadingNumber(const QString &text);
