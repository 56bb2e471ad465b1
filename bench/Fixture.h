#pragma once

#include <QString>

#include <string>
#include <vector>

namespace bench {

// The name of photo i (0-based) of a fixture folder.
std::string photoName(int i);

// What the benchmark's renames turn photo i into: a new base name, a
// five-digit number from 1 and the extension "jpeg".
std::string renamedName(int i);

// Fills the new folder `folder` with `count` photos of a few hundred bytes
// each, sizes varying. False when the disk refused.
bool makePhotos(const QString &folder, int count);

// The number of direct and nested entries under `folder`.
long countEntries(const QString &folder);

} // namespace bench
