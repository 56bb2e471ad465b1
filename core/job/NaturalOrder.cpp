#include "core/job/NaturalOrder.h"

#include <QChar>

#include <algorithm>

namespace {

// The value of a decimal digit, or -1 for any other unit (a lone
// surrogate included).
int digitValue(char16_t unit)
{
    if (unit < 0x80)
        return unit >= u'0' && unit <= u'9' ? unit - u'0' : -1;
    return QChar::category(unit) == QChar::Number_DecimalDigit ? QChar::digitValue(unit) : -1;
}

// Where the run of digits that starts at `at` ends.
qsizetype endOfDigits(QStringView text, qsizetype at)
{
    while (at < text.size() && digitValue(text[at].unicode()) >= 0)
        ++at;
    return at;
}

qsizetype pastZeros(QStringView text, qsizetype at, qsizetype end)
{
    while (at < end && digitValue(text[at].unicode()) == 0)
        ++at;
    return at;
}

// Compares the numbers of two runs of digits without reading them into an
// integer, so that no run is too long.
int compareNumbers(QStringView a, qsizetype aBegin, qsizetype aEnd, QStringView b, qsizetype bBegin, qsizetype bEnd)
{
    aBegin = pastZeros(a, aBegin, aEnd);
    bBegin = pastZeros(b, bBegin, bEnd);
    if (aEnd - aBegin != bEnd - bBegin)
        return aEnd - aBegin < bEnd - bBegin ? -1 : 1;
    for (; aBegin < aEnd; ++aBegin, ++bBegin) {
        const int x = digitValue(a[aBegin].unicode());
        const int y = digitValue(b[bBegin].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace

int naturalCompare(QStringView a, QStringView b)
{
    // Equal text makes equal numbers and characters: the comparison starts
    // where the names first differ, or at the start of the run of digits
    // that difference lies in. Names compared in a sort share long starts.
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype same = 0;
    while (same < shorter && a[same] == b[same])
        ++same;
    while (same > 0 && digitValue(a[same - 1].unicode()) >= 0)
        --same;
    qsizetype i = same;
    qsizetype j = same;
    while (i < a.size() && j < b.size()) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[j].unicode();
        const bool xDigit = digitValue(x) >= 0;
        const bool yDigit = digitValue(y) >= 0;
        if (!xDigit || !yDigit) {
            // Every number stands where "0" does: no other character sorts
            // among the digits, so the order stays one order.
            const char16_t xKey = xDigit ? u'0' : x;
            const char16_t yKey = yDigit ? u'0' : y;
            if (xKey != yKey)
                return xKey < yKey ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        const qsizetype xEnd = endOfDigits(a, i);
        const qsizetype yEnd = endOfDigits(b, j);
        if (const int numbers = compareNumbers(a, i, xEnd, b, j, yEnd))
            return numbers;
        i = xEnd;
        j = yEnd;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}
