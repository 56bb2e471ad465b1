/*
 * Gives the source list's cells their text and its columns their widths, both keyed by the same
 * column enumeration.
 */
#include "gui/models/SourceColumns.h"

#include "core/job/SourceRow.h"
#include "core/platform/NumberFormat.h"

namespace sourceColumns {

QString text(const SourceRow &row, int column)
{
    switch (column) {
    case Name:
        return row.name;
    case Extension:
        return row.extension();
    case SizeKey:
        // Zeros in front make text order match size order: 2048 becomes 000000002048.
        return zeroPadded(row.size, 12);
    case Created:
        return row.createdText();
    case DeleteMark:
        return QString();
    case Size:
        return countText(row.size) + QStringLiteral(" byte");
    }
    return {};
}

ColumnWidths widthsWith(Column beside)
{
    ColumnWidths widths(Count, ColumnWidth::hidden());
    widths[Name] = ColumnWidth::rest();
    // Without this test, Name would lose its flexible width and become 100 wide.
    if (beside != Name)
        widths[beside] = ColumnWidth::of(100);
    return widths;
}

} // namespace sourceColumns
