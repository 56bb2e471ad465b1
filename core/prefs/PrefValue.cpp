/*
 * Reads comma-separated text into two flags and a speed, and writes them back as exactly three
 * fields.
 */
#include "core/prefs/PrefValue.h"

#include "core/platform/NumberFormat.h"

#include <QStringList>

PrefValue PrefValue::parse(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    // A missing field reads as empty, so "1" alone turns showDialogs on and leaves openFolder off.
    const auto field = [&](qsizetype i) { return i < fields.size() ? fields[i] : QString(); };
    PrefValue v;
    v.showDialogs = field(0) == QLatin1String("1");
    v.openFolder = field(1) == QLatin1String("1");
    v.timerSpeed = knownSpeed(static_cast<std::int32_t>(leadingNumber(field(2))));
    return v;
}

RunSpeed PrefValue::knownSpeed(std::int64_t speed)
{
    return speed >= SlowSpeed && speed <= FastSpeed ? static_cast<RunSpeed>(speed) : StandardSpeed;
}

QString PrefValue::format() const
{
    return QStringLiteral("%1,%2,%3")
        .arg(showDialogs ? 1 : 0)
        .arg(openFolder ? 1 : 0)
        .arg(timerSpeed);
}
