#pragma once

#include <QHash>
#include <QString>

#include <cstdint>

// The abbreviated date text of the user's locale (date only). Intake, the
// delete condition and grouping by date all use this one text.
QString dateText(std::int64_t secondsSinceEpoch);

// The local day of a moment, as a Julian day.
std::int64_t localDay(std::int64_t secondsSinceEpoch);

// The same text, formatted once per distinct day: a folder of 100,000 photos
// holds only a few hundred days.
class DateTextCache
{
public:
    QString textOfDay(std::int64_t julianDay);

private:
    QHash<std::int64_t, QString> m_byDay;
};
