#pragma once

#include "core/run/RunSettings.h"

#include <QString>

// The new name of an entry. The number (`number` zero-padded to the
// settings' digits) goes before or after the kept base name, as the
// preview shows; a new base name always gets it. The
// entry keeps everything from its first "." on unless a new extension is
// set, so archive.tar.gz keeps .tar.gz and README gets no ".".
QString composeNewName(const RunSettings &s, const QString &oldName, std::int64_t number);

// Characters U+0000 to U+001F and U+007F: every listing and script
// mishandles a name that holds one.
bool isControlCharacter(QChar c);

// Whether a name is one path component: not empty, not "." or "..", and
// without "/" or control characters.
bool isOneComponent(const QString &name);
