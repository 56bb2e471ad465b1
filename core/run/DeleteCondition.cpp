/*
 * Takes one text from a source row, chosen by the field, and compares it with the given text by
 * the chosen relation, so field and relation combine freely.
 */
#include "core/run/DeleteCondition.h"

#include "core/job/NameParts.h"

bool meetsDeleteCondition(const SourceRow &row, DeleteField field, const QString &text, DeleteRelation relation)
{
    QString value;
    switch (field) {
    case DeleteField::BaseName:
        value = baseName(row.name);
        break;
    case DeleteField::Extension:
        value = row.extension();
        break;
    case DeleteField::CreationDate:
        value = row.createdText();
        break;
    }
    switch (relation) {
    case DeleteRelation::Equals:
        return value.compare(text, Qt::CaseInsensitive) == 0;
    case DeleteRelation::Differs:
        return value.compare(text, Qt::CaseInsensitive) != 0;
    case DeleteRelation::Contains:
        return value.contains(text, Qt::CaseInsensitive);
    case DeleteRelation::DoesNotContain:
        return !value.contains(text, Qt::CaseInsensitive);
    }
    // Reached only with a relation outside the cases above; such a row doesn't meet the condition.
    return false;
}
