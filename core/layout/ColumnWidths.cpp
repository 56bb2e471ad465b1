/*
 * Reads the fields between commas in order, one entry each.
 */
#include "core/layout/ColumnWidths.h"

#include <QStringList>

std::vector<std::optional<int>> parseColumnWidths(const QString &spec)
{
    std::vector<std::optional<int>> widths;
    for (const QString &field : spec.split(QLatin1Char(','))) {
        const QString f = field.trimmed();
        // Text that is no number, and negative numbers, give 0.
        if (f == QLatin1String("*"))
            widths.push_back(std::nullopt);
        else
            widths.push_back(qMax(0, f.toInt()));
    }
    return widths;
}
