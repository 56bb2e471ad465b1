#include "core/platform/FileName.h"

#include <algorithm>
#include <cstring>

namespace fs {

namespace {

constexpr char16_t escapedByteBase = 0xDC00; // a byte b >= 0x80 becomes U+DC00 + b

// The length of the well-formed UTF-8 sequence at `s` (no overlong forms,
// no surrogates, nothing above U+10FFFF), or 0 when there is none.
int sequenceAt(const unsigned char *s, const unsigned char *end, char32_t &codePoint)
{
    const unsigned char lead = s[0];
    int length = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (end - s < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (s[i] & 0x3F);
    }
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

// Writes `c` as UTF-8 at `out`; returns the end of what it wrote.
char *putUtf8(char *out, char32_t c)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

// Writes the UTF-16 units of the sequence at `s` to `units`: one, or two
// for a character outside the BMP, or one escaped byte where no sequence
// is; moves `s` past what it read. Returns the number of units.
int unitsAt(const unsigned char *&s, const unsigned char *end, char16_t *units)
{
    if (*s < 0x80) {
        units[0] = *s++;
        return 1;
    }
    char32_t c = 0;
    const int length = sequenceAt(s, end, c);
    if (length == 0) {
        units[0] = char16_t(escapedByteBase + *s++);
        return 1;
    }
    s += length;
    if (c < 0x10000) {
        units[0] = char16_t(c);
        return 1;
    }
    units[0] = QChar::highSurrogate(c);
    units[1] = QChar::lowSurrogate(c);
    return 2;
}

// The UTF-16 units nameText makes of the bytes of a name, a few at a time.
class Utf16Units
{
public:
    Utf16Units(const unsigned char *at, const unsigned char *end) : m_at(at), m_end(end) {}

    // The next unit; false at the end of the name.
    bool next(char16_t &unit)
    {
        if (m_given == m_made) {
            if (m_at == m_end)
                return false;
            m_given = 0;
            m_made = unitsAt(m_at, m_end, m_units);
        }
        unit = m_units[m_given++];
        return true;
    }

private:
    const unsigned char *m_at;
    const unsigned char *const m_end;
    char16_t m_units[2] = {};
    int m_given = 0;
    int m_made = 0;
};

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

QString nameText(const char *bytes, qsizetype size)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes);
    const auto *end = s + size;
    // Written in place: no byte gives more than one UTF-16 unit, save the
    // four of a sequence that gives two.
    QString text(size, Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = begin;
    while (s < end) {
        if (*s < 0x80)
            *out++ = char16_t(*s++);
        else
            out += unitsAt(s, end, out);
    }
    text.truncate(out - begin);
    return text;
}

QString nameText(const char *bytes)
{
    return nameText(bytes, static_cast<qsizetype>(std::strlen(bytes)));
}

QByteArray nameBytes(QStringView name)
{
    // Written in place: no UTF-16 unit gives more than three bytes.
    QByteArray bytes(name.size() * 3, Qt::Uninitialized);
    char *const begin = bytes.data();
    char *out = begin;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        if (u < 0x80) {
            *out++ = char(u);
        } else if (QChar::isHighSurrogate(u) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode())) {
            out = putUtf8(out, QChar::surrogateToUcs4(u, name[i + 1].unicode()));
            ++i;
        } else if (u >= escapedByteBase + 0x80 && u <= escapedByteBase + 0xFF) {
            *out++ = char(u - escapedByteBase);
        } else if (QChar::isSurrogate(u)) {
            out = putUtf8(out, QChar::ReplacementCharacter);
        } else {
            out = putUtf8(out, u);
        }
    }
    bytes.truncate(out - begin);
    return bytes;
}

bool nameBytesLess(QByteArrayView a, QByteArrayView b)
{
    const auto *x = reinterpret_cast<const unsigned char *>(a.data());
    const auto *y = reinterpret_cast<const unsigned char *>(b.data());
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype same = 0;
    while (same < shorter && x[same] == y[same])
        ++same;
    if (same == a.size() && same == b.size())
        return false;
    // Equal bytes make equal units up to the sequence that holds the first
    // byte that differs, or the end of the shorter name (which may cut a
    // sequence of the other short: "\xe3" comes after "\xe3\x81\x82").
    // That sequence starts at most three bytes back, at a lead byte, or
    // right where they differ; an ASCII byte ends whatever came before it,
    // and no sequence is longer than four bytes.
    qsizetype start = same;
    for (qsizetype back = same - 1; back >= 0 && back >= same - 3; --back) {
        if (x[back] < 0x80)
            break;
        if (!isContinuation(x[back])) {
            start = back;
            break;
        }
    }
    Utf16Units fromA(x + start, x + a.size());
    Utf16Units fromB(y + start, y + b.size());
    for (;;) {
        char16_t unitA = 0;
        char16_t unitB = 0;
        const bool moreA = fromA.next(unitA);
        const bool moreB = fromB.next(unitB);
        if (!moreA || !moreB)
            return moreB;
        if (unitA != unitB)
            return unitA < unitB;
    }
}

} // namespace fs
