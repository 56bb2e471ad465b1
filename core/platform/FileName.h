#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <vector>

namespace fs {

// File names as the system keeps them are bytes, mostly UTF-8 but not
// always. Qt's own conversion turns bytes that are not UTF-8 into U+FFFD,
// after which the entry can never be found again under its name; ours keeps
// each such byte as a lone surrogate (U+DC80 to U+DCFF) that converts back
// to the very same byte. Names that are UTF-8 convert as Qt converts them.
QString nameText(const char *bytes, qsizetype size);
inline QString nameText(const QByteArray &bytes)
{
    return nameText(bytes.constData(), bytes.size());
}
QString nameText(const char *bytes);

QByteArray nameBytes(QStringView name);

// Whether the name with the bytes `a` comes before the one with the bytes
// `b` in the order of their texts (QString's: UTF-16 unit by unit), without
// making the texts. Byte order differs from it: characters outside the BMP
// come before U+E000 to U+FFFF in UTF-16, and escaped bytes fall between.
bool nameBytesLess(QByteArrayView a, QByteArrayView b);

// Whether the text of the name with the bytes `name` begins with `start`,
// letter case ignored, as QString compares them: only as much of the name
// is made text as `start` needs.
bool nameBeginsWith(QByteArrayView name, QStringView start);

// nameBeginsWith for many names and one `start`: an ASCII start is held
// lowered and met byte by byte, so that a million names take milliseconds;
// a name that is not ASCII where it is compared goes the long way.
class NameStart
{
public:
    explicit NameStart(QStringView start);

    bool begins(QByteArrayView name) const
    {
        if (!m_ascii)
            return nameBeginsWith(name, m_start);
        if (name.size() < m_lowered.size())
            return false;
        const auto *bytes = reinterpret_cast<const unsigned char *>(name.data());
        for (qsizetype i = 0; i < m_lowered.size(); ++i) {
            const unsigned char byte = bytes[i];
            if (byte >= 0x80)
                return nameBeginsWith(name, m_start);
            const unsigned char lowered = byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
            if (lowered != static_cast<unsigned char>(m_lowered[i]))
                return false;
        }
        return true;
    }

private:
    QStringView m_start;
    QByteArray m_lowered;
    bool m_ascii = true;
};

// Puts `order`, indexes of names, in the order nameBytesLess gives;
// `bytesOf(i)` are the bytes of name i.
void sortByNameBytes(std::vector<std::uint32_t> &order, const std::function<QByteArrayView(std::uint32_t)> &bytesOf);

} // namespace fs
