#include "core/platform/FileName.h"

#include <QVarLengthArray>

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

// The first bytes of a name, as a number that sorts as they do. Most
// names begin in ASCII, whose byte order is the order of their texts, and
// differ early: two such names are told apart without reading them again,
// which for a million names scattered in memory takes most of a sort.
struct NameHead
{
    static constexpr size_t length = 16;

    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::uint32_t index = 0;
    // Whether every byte the head holds is ASCII; a shorter name is padded
    // with zeros, which sort before any byte a name can hold.
    bool ascii = true;
};

NameHead headOf(QByteArrayView name, std::uint32_t index)
{
    unsigned char bytes[NameHead::length] = {};
    const size_t taken = std::min(static_cast<size_t>(name.size()), NameHead::length);
    std::memcpy(bytes, name.data(), taken);
    NameHead head;
    head.index = index;
    for (size_t i = 0; i < NameHead::length / 2; ++i) {
        head.high = head.high << 8 | bytes[i];
        head.low = head.low << 8 | bytes[NameHead::length / 2 + i];
    }
    for (size_t i = 0; i < taken; ++i)
        head.ascii = head.ascii && bytes[i] < 0x80;
    return head;
}

char16_t asciiLower(char16_t c)
{
    return c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c;
}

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

bool nameBeginsWith(QByteArrayView name, QStringView start)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(name.data());
    // ASCII against ASCII as it comes: most names begin in ASCII, and two
    // ASCII characters fold to the same letter only as ASCII letters.
    qsizetype ascii = 0;
    for (; ascii < start.size() && ascii < name.size(); ++ascii) {
        const char16_t typed = start[ascii].unicode();
        if (typed >= 0x80 || bytes[ascii] >= 0x80)
            break;
        if (asciiLower(typed) != asciiLower(bytes[ascii]))
            return false;
    }
    const QStringView rest = start.sliced(ascii);
    Utf16Units units(bytes + ascii, bytes + name.size());
    QVarLengthArray<char16_t, 64> head;
    char16_t unit = 0;
    while (head.size() < rest.size() && units.next(unit))
        head.push_back(unit);
    return head.size() == rest.size() && QStringView(head.data(), head.size()).compare(rest, Qt::CaseInsensitive) == 0;
}

NameStart::NameStart(QStringView start)
    : m_start(start)
{
    m_lowered.reserve(start.size());
    for (const QChar c : start) {
        if (c.unicode() >= 0x80) {
            m_ascii = false;
            break;
        }
        m_lowered.push_back(static_cast<char>(asciiLower(c.unicode())));
    }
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

void sortByNameBytes(std::vector<std::uint32_t> &order, const std::function<QByteArrayView(std::uint32_t)> &bytesOf)
{
    std::vector<NameHead> heads;
    heads.reserve(order.size());
    for (const std::uint32_t index : order)
        heads.push_back(headOf(bytesOf(index), index));
    std::sort(heads.begin(), heads.end(), [&bytesOf](const NameHead &x, const NameHead &y) {
        // Heads of ASCII that differ differ at a byte both names hold, or
        // where the shorter ends: their order is the names' order.
        if (x.ascii && y.ascii && (x.high != y.high || x.low != y.low))
            return x.high != y.high ? x.high < y.high : x.low < y.low;
        return nameBytesLess(bytesOf(x.index), bytesOf(y.index));
    });
    for (size_t i = 0; i < heads.size(); ++i)
        order[i] = heads[i].index;
}

} // namespace fs
