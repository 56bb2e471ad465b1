#include "core/job/SourceRow.h"

#include "core/job/NameParts.h"
#include "core/platform/DateText.h"

#include <algorithm>

// A million rows are held at once: 104 MB of rows, of which the entry's
// look (for cards, whose inode numbers do not last) takes 16.
static_assert(sizeof(SourceRow) <= 104);

QString SourceRow::extension() const
{
    return extensionField(name);
}

QString SourceRow::createdText() const
{
    return createdDay == unknownDay ? QString() : dateTextOfDay(createdDay);
}

std::int32_t dayOfRow(std::int64_t julianDay)
{
    // An invalid date's day is the lowest of all.
    if (julianDay <= unknownDay)
        return unknownDay;
    return static_cast<std::int32_t>(std::min<std::int64_t>(julianDay, std::numeric_limits<std::int32_t>::max()));
}
