/*
 * Turns moments into local days, and days into the system locale's short text. dateText takes both
 * steps at once; localDay and dateTextOfDay split them, so that rows can share a day's text.
 */
#include "core/platform/DateText.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QMutex>

#include <ctime>

namespace {

QDate localDate(std::int64_t secondsSinceEpoch)
{
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return {};
    // tm counts years from 1900 and months from 0: 124 and 0 give January 2024.
    return QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

QString formatDate(QDate date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

} // namespace

QString dateText(std::int64_t secondsSinceEpoch)
{
    return formatDate(localDate(secondsSinceEpoch));
}

std::int64_t localDay(std::int64_t secondsSinceEpoch)
{
    return localDate(secondsSinceEpoch).toJulianDay();
}

QString dateTextOfDay(std::int64_t julianDay)
{
    // The locale's format is fixed for the life of the process.
    static QMutex lock;
    static QHash<std::int64_t, QString> byDay;
    const QMutexLocker locked(&lock);
    auto it = byDay.constFind(julianDay);
    if (it == byDay.constEnd())
        it = byDay.insert(julianDay, formatDate(QDate::fromJulianDay(julianDay)));
    // Copied before the lock is released, as a later insert may move the entries.
    return *it;
}
