/*
 * Turns a time in seconds into the system locale's short text for the local day. The cache still
 * converts each time to its day, but formats a day only once.
 */
#include "platform/DateText.h"

#include <QDate>
#include <QLocale>

#include <ctime>

namespace {

QDate localDate(std::int64_t secondsSinceEpoch)
{
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return {};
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

QString DateTextCache::text(std::int64_t secondsSinceEpoch)
{
    const QDate date = localDate(secondsSinceEpoch);
    // A failed conversion gives an invalid date, whose Julian day is one fixed value, so failures
    // share one entry.
    const std::int64_t day = date.toJulianDay();
    auto it = m_byDay.constFind(day);
    if (it == m_byDay.constEnd())
        it = m_byDay.insert(day, formatDate(date));
    return *it;
}
