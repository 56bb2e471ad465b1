/*
 * Finds the first and second dot-separated fields of a name by searching for the dots, so
 * ".profile" has an empty base name and the extension "profile".
 */
#include "job/NameParts.h"

QString baseName(const QString &name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString extensionField(const QString &name)
{
    const qsizetype first = name.indexOf(QLatin1Char('.'));
    if (first < 0)
        return {};
    const qsizetype second = name.indexOf(QLatin1Char('.'), first + 1);
    return second < 0 ? name.mid(first + 1) : name.mid(first + 1, second - first - 1);
}
