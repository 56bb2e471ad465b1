#pragma once

#include "run/RunSettings.h"

#include <QString>

// The zero-padding pattern of the sequence number for a digit count "1" to
// "5" ("0" to "00000"); any other text keeps `current`.
QString ketaFor(const QString &digits, const QString &current);

// The new name of an entry. The number (`number` padded to the pattern's
// width) goes before the kept base name with position 0 and after it with
// position 1, as the preview shows; a new base name always gets it. The
// entry keeps everything from its first "." on unless a new extension is
// set, so archive.tar.gz keeps .tar.gz and README gets no ".".
QString composeNewName(const RunSettings &s, const QString &oldName, std::int64_t number, const QString &keta);

// Characters U+0000 to U+001F and U+007F: every listing and script
// mishandles a name that holds one.
bool isControlCharacter(QChar c);

// Whether a name is one path component: not empty, not "." or "..", and
// without "/" or control characters.
bool isOneComponent(const QString &name);
