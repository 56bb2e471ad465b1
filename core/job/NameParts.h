#pragma once

#include <QString>

// A name is split at its "." characters: the base name is the first field,
// the extension the second (a.b.c has the extension b, README has none).
QString baseName(const QString &name);
QString extensionField(const QString &name);
QStringView extensionView(QStringView name);

// A character is what the user sees as one: a character outside the Basic
// Multilingual Plane (two UTF-16 units) or a letter with its combining marks
// counts once and is never cut.
QString firstCharacters(const QString &text, qsizetype count);
qsizetype characterCount(const QString &text);
