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

// Fills the new folder `folder` with `count` JPEG photos of a few hundred
// bytes each, sizes varying, each with the day it was taken in its EXIF
// data. False when the disk refused.
bool makePhotos(const QString &folder, int count);

// Puts a folder of photos back as makePhotos made it, after any of the
// benchmark's renames and moves: every entry named after its number (as
// renamedName or mmv name it), in the folder itself or in "jpg/", gets its
// photo name back, and "jpg/" goes. False when an entry could not be put back.
bool restorePhotos(const QString &folder);

// The number of direct and nested entries under `folder`.
long countEntries(const QString &folder);

} // namespace bench
