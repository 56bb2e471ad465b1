/*
 * Picks the text of one column from the result row or its source row; FileCount and unknown
 * columns give an empty string.
 */
#include "core/run/ResultRow.h"

QString ResultRow::text(int column, const SourceRow &sourceRow) const
{
    switch (column) {
    case Name:
        return name;
    case Extension:
        return sourceRow.extension();
    case SizeKey:
        return sourceRow.text(SourceRow::SizeKey);
    case Created:
        return sourceRow.createdText();
    case OldName:
        return sourceRow.name;
    case FileCount:
        break;
    }
    return {};
}
