/*
 * Answers Invalid, never Intermediate, for text that is too long; exactly the maximum still
 * passes.
 */
#include "gui/widgets/CharacterLimit.h"

#include "core/job/NameParts.h"

CharacterLimit::CharacterLimit(qsizetype maximum, QObject *parent) : QValidator(parent), m_maximum(maximum) {}

QValidator::State CharacterLimit::validate(QString &input, int &) const
{
    return characterCount(input) <= m_maximum ? Acceptable : Invalid;
}
