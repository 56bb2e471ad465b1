/*
 * Builds an entry's new name from its old one and the settings, and tests whether a text can stand
 * as a single path component. Composing doesn't run that test itself, so a typed "/" passes into
 * the result.
 */
#include "core/run/NewName.h"

#include "core/platform/NumberFormat.h"

#include <algorithm>

QString composeNewName(const RunSettings &s, const QString &oldName, std::int64_t number)
{
    // The first dot splits the name: "a.tar.gz" has the base "a" and keeps ".tar.gz", or becomes
    // "a.zip" with the new extension "zip".
    const qsizetype dot = oldName.indexOf(QLatin1Char('.'));
    const QStringView base = dot < 0 ? QStringView(oldName) : QStringView(oldName).left(dot);
    const bool newExtension = s.newExtensionOn && !s.newExtension.isEmpty();
    const QStringView kept = newExtension || dot < 0 ? QStringView() : QStringView(oldName).mid(dot);
    const QString n = s.replaceBase || s.numbering ? zeroPadded(number, s.digits) : QString();

    // Built in one piece: a run composes one name per entry.
    QString composed;
    composed.reserve(s.newBase.size() + n.size() + s.afterNumber.size() + oldName.size() + s.newExtension.size() + 1);
    // Replacing the base comes first and puts the number in even when numbering is off; the
    // position matters only when the old base stays.
    if (s.replaceBase)
        composed.append(s.newBase).append(n).append(s.afterNumber);
    else if (!s.numbering)
        composed.append(base);
    else if (s.position == NumberPosition::BeforeName)
        composed.append(n).append(base);
    else
        composed.append(base).append(n);
    if (newExtension)
        composed.append(QLatin1Char('.')).append(s.newExtension);
    else
        composed.append(kept);
    return composed;
}

bool isControlCharacter(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

bool isOneComponent(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c == QLatin1Char('/') || isControlCharacter(c); });
}
