#pragma once

#include <QString>

// A name is split at its "." characters: the base name is the first field,
// the extension the second (a.b.c has the extension b, README has none).
QString baseName(const QString &name);
QString extensionField(const QString &name);
