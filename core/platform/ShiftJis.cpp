/*
 * Converts by way of UTF-8 with iconv, which stops at a problem: the loop then enlarges the output
 * or writes "?" for one character, and resumes where iconv stopped.
 */
#include "core/platform/ShiftJis.h"

#include <cerrno>
#include <iconv.h>

QByteArray toShiftJis(const QString &text)
{
    QByteArray in = text.toUtf8();
    iconv_t cd = iconv_open("SHIFT_JIS", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QByteArray(in.size(), '?');
    // Ample for usual text: ASCII takes one byte, kana two for three of UTF-8.
    QByteArray out(in.size() * 2 + 16, Qt::Uninitialized);
    char *src = in.data();
    size_t srcLeft = static_cast<size_t>(in.size());
    char *dst = out.data();
    size_t dstLeft = static_cast<size_t>(out.size());
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            // Resizing may move the buffer, so the write position is carried over as an offset.
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dstLeft = static_cast<size_t>(out.size() - used);
            continue;
        }
        // Not in Shift_JIS (or not valid UTF-8): one "?" for the character.
        size_t skip = 1;
        // The lead byte tells the UTF-8 length: "é" (C3 A9) is skipped as 2 bytes and gives one
        // "?".
        const unsigned char lead = static_cast<unsigned char>(*src);
        if (lead >= 0xF0)
            skip = 4;
        else if (lead >= 0xE0)
            skip = 3;
        else if (lead >= 0xC0)
            skip = 2;
        // A character cut off at the end must not carry src past the input.
        skip = std::min(skip, srcLeft);
        src += skip;
        srcLeft -= skip;
        if (dstLeft == 0) {
            const qsizetype used = dst - out.data();
            out.resize(out.size() + 16);
            dst = out.data() + used;
            dstLeft = static_cast<size_t>(out.size() - used);
        }
        *dst++ = '?';
        --dstLeft;
    }
    out.resize(dst - out.data());
    iconv_close(cd);
    return out;
}
