#pragma once

#include <QValidator>

// Keeps a text field to at most a number of characters as the user sees
// them (see characterCount); unlike QLineEdit's maximum length, which counts
// UTF-16 units and may cut a character in half. An edit that would make the
// text longer is refused as a whole.
class CharacterLimit : public QValidator
{
    Q_OBJECT
public:
    CharacterLimit(qsizetype maximum, QObject *parent);

    State validate(QString &input, int &position) const override;

private:
    qsizetype m_maximum;
};
