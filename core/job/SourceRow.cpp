#include "core/job/SourceRow.h"

#include "core/job/NameParts.h"
#include "core/platform/DateText.h"
#include "core/platform/NumberFormat.h"

QString SourceRow::text(int column) const
{
    switch (column) {
    case Name:
        return name;
    case Extension:
        return extension();
    case SizeKey:
        return zeroPadded(size, 12);
    case Created:
        return createdText();
    case DeleteMark:
        return deleted ? QStringLiteral("0") : QString();
    case Size:
        return countText(size) + QStringLiteral(" byte");
    }
    return {};
}

QString SourceRow::extension() const
{
    return extensionField(name);
}

QString SourceRow::createdText() const
{
    return dateTextOfDay(createdDay);
}
