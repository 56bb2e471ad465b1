/*
 * Turns numbers into display text and typed text back into numbers.
 */
#include "platform/NumberFormat.h"

#include <limits>

// Zero gives an empty text. Commas go in from the right, so the positions further left stay valid:
// 1234567 becomes 1234,567, then 1,234,567.
QString countText(std::int64_t value)
{
    if (value == 0)
        return {};
    const bool negative = value < 0;
    QString digits = QString::number(value);
    if (negative)
        digits.remove(0, 1);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}

// The sign is not part of the width: -5 with 3 digits gives -005. Longer numbers are not cut.
QString zeroPadded(std::int64_t value, int digits)
{
    if (value < 0)
        return QLatin1Char('-') + QString::number(-value).rightJustified(digits, QLatin1Char('0'));
    return QString::number(value).rightJustified(digits, QLatin1Char('0'));
}

// Reads up to the first character that does not fit: " -7x" gives -7, and a text without digits
// gives 0.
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
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 10 - 9;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        // Stops before the next digit could overflow; the digits left are ignored.
        if (value > limit)
            break;
        value = value * 10 + (text[i].unicode() - '0');
    }
    return negative ? -value : value;
}
