/*
 * Tests a row in two steps: the field picks a value, then the relation compares it with the text.
 * An unknown field or relation, such as the -1 of a combo box without a selection, meets nothing,
 * not even a negative relation.
 */
#include "run/DeleteCondition.h"

#include "job/NameParts.h"

bool meetsDeleteCondition(const SourceRow &row, int field, const QString &text, int relation)
{
    QString value;
    switch (field) {
    case 0:
        value = baseName(row[SourceRow::Name]);
        break;
    case 1:
        value = row[SourceRow::Extension];
        break;
    case 2:
        value = row[SourceRow::Created];
        break;
    default:
        return false;
    }
    switch (relation) {
    case 0:
        return value.compare(text, Qt::CaseInsensitive) == 0;
    case 1:
        return value.compare(text, Qt::CaseInsensitive) != 0;
    case 2:
        return value.contains(text, Qt::CaseInsensitive);
    case 3:
        return !value.contains(text, Qt::CaseInsensitive);
    default:
        return false;
    }
}
