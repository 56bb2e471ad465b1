#include "core/platform/DateText.h"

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

std::int64_t localDay(std::int64_t secondsSinceEpoch)
{
    return localDate(secondsSinceEpoch).toJulianDay();
}

QString DateTextCache::textOfDay(std::int64_t julianDay)
{
    auto it = m_byDay.constFind(julianDay);
    if (it == m_byDay.constEnd())
        it = m_byDay.insert(julianDay, formatDate(QDate::fromJulianDay(julianDay)));
    return *it;
}
