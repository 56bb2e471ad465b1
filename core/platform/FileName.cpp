#include "core/platform/FileName.h"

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
        if (*s < 0x80) {
            *out++ = char16_t(*s++);
            continue;
        }
        char32_t c = 0;
        const int length = sequenceAt(s, end, c);
        if (length == 0) {
            *out++ = char16_t(escapedByteBase + *s++);
            continue;
        }
        if (c >= 0x10000) {
            *out++ = QChar::highSurrogate(c);
            *out++ = QChar::lowSurrogate(c);
        } else {
            *out++ = char16_t(c);
        }
        s += length;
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

} // namespace fs
