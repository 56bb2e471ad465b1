/*
 * Splits names at their dots and counts or cuts text by grapheme, so that a letter and its
 * combining accent stay together. The base ends at the first dot and the extension at the second:
 * "a.tar.gz" gives "a" and "tar".
 */
#include "core/job/NameParts.h"

#include <QTextBoundaryFinder>

namespace {

// Where the text's first `count` characters end, in UTF-16 units.
qsizetype endOfCharacters(const QString &text, qsizetype count)
{
    if (count <= 0)
        return 0;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype i = 0; i < count && end < text.size(); ++i)
        end = boundaries.toNextBoundary();
    return end;
}

} // namespace

QString baseName(const QString &name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString extensionField(const QString &name)
{
    return extensionView(name).toString();
}

// The result points into the characters of `name`, which must outlive it.
QStringView extensionView(QStringView name)
{
    const qsizetype first = name.indexOf(QLatin1Char('.'));
    if (first < 0)
        return {};
    const qsizetype second = name.indexOf(QLatin1Char('.'), first + 1);
    return second < 0 ? name.mid(first + 1) : name.mid(first + 1, second - first - 1);
}

QString firstCharacters(const QString &text, qsizetype count)
{
    return text.left(endOfCharacters(text, count));
}

qsizetype characterCount(const QString &text)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // Past the last boundary the finder returns -1, which ends the loop; empty text gives 0.
    while (boundaries.toNextBoundary() > 0)
        ++count;
    return count;
}
