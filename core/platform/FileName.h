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

// Puts `order`, indexes of names, in the order nameBytesLess gives;
// `bytesOf(i)` are the bytes of name i.
void sortByNameBytes(std::vector<std::uint32_t> &order, const std::function<QByteArrayView(std::uint32_t)> &bytesOf);

} // namespace fs
