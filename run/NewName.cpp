/*
 * Composes the new name of an entry from the run settings, and picks the padding pattern for its
 * number. Only the pattern's length counts.
 */
#include "run/NewName.h"

#include "job/NameParts.h"
#include "platform/NumberFormat.h"

QString ketaFor(const QString &digits, const QString &current)
{
    static const QString patterns[] = {QStringLiteral("0"), QStringLiteral("00"), QStringLiteral("000"),
                                       QStringLiteral("0000"), QStringLiteral("00000")};
    // Compared as text, so "05" or " 2" matches nothing.
    for (int d = 1; d <= 5; ++d) {
        if (digits == QString::number(d))
            return patterns[d - 1];
    }
    return current;
}

QString composeNewName(const RunSettings &s, const QString &oldName, std::int64_t number, const QString &keta)
{
    const QString n = zeroPadded(number, static_cast<int>(keta.size()));
    const QString base = baseName(oldName);
    QString composed;
    // A new base name wins over the numbering switch and the position.
    if (s.replaceBase)
        composed = s.newBase + n + s.afterNumber;
    else if (!s.numbering)
        composed = base;
    else if (s.position == 0)
        composed = n + base;
    else
        composed = base + n;

    // With photo.tar.gz, number 7 and pattern 000 at position 0, the result is 007photo.tar.gz, or
    // 007photo.zip with the new extension zip.
    if (s.newExtensionOn && !s.newExtension.isEmpty())
        return composed + QLatin1Char('.') + s.newExtension;
    const qsizetype dot = oldName.indexOf(QLatin1Char('.'));
    return dot < 0 ? composed : composed + oldName.mid(dot);
}

bool isOneComponent(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}
