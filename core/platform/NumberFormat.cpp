/*
 * Converts between 64-bit integers and decimal text, independent of the locale; both directions
 * are arranged so that extreme values cannot overflow.
 */
#include "core/platform/NumberFormat.h"

#include <algorithm>
#include <limits>

QString numberText(std::int64_t value)
{
    const bool negative = value < 0;
    QString digits = QString::number(value);
    if (negative)
        digits.remove(0, 1);
    // From the right, so that an insert leaves the positions still to come unchanged: 1234567 gets
    // commas at 4, then at 1.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString countText(std::int64_t value)
{
    return value == 0 ? QString() : numberText(value);
}

QString zeroPadded(std::int64_t value, int digits)
{
    // Written backwards into a local buffer: a run calls this once per entry.
    char buffer[48];
    char *const end = buffer + sizeof buffer;
    char *p = end;
    // Negated as unsigned, since the lowest 64-bit value has no positive counterpart.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    // The cap at 40 leaves room for the sign in the buffer. The sign is not counted as a digit: -7
    // with 3 digits gives "-007".
    const int width = std::min(digits, 40);
    while (end - p < width)
        *--p = '0';
    if (value < 0)
        *--p = '-';
    return QString::fromLatin1(p, end - p);
}

std::int64_t leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    std::int64_t value = 0;
    // Up to this limit value * 10 + 9 still fits; beyond it reading stops, and the digits read so
    // far are the result.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 10 - 9;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        if (value > limit)
            break;
        value = value * 10 + (text[i].unicode() - '0');
    }
    return negative ? -value : value;
}
