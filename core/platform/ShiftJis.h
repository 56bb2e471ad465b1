#pragma once

#include <QByteArray>
#include <QString>

// The text in Shift_JIS; a character that Shift_JIS lacks is written as "?".
QByteArray toShiftJis(const QString &text);
