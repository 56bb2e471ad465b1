#pragma once

// Whether a folder tells names apart by letter case. FAT and exFAT (camera
// cards), ext4 folders with case folding and file systems mounted from
// them through FUSE take "IMG_0001.JPG" and "img_0001.jpg" for the same
// entry; most others for two. Told by the folder itself, not by a list of
// file-system names, which could never be complete.

#include <QString>
#include <QStringView>

namespace fs {

// Whether the open folder `dirFd` takes names that differ only by letter
// case for one entry: one of its entries whose name has letters is looked
// up under the name with their case swapped. A folder with no such entry
// holds no names that could clash by case; it counts as telling them apart.
bool folderIgnoresCase(int dirFd);

// The name with the case of its letters swapped ("Img.jpg": "iMG.JPG").
QString withCaseSwapped(QStringView name);

// The key under which `name` is one entry in a folder that ignores case
// (folded as Unicode folds case), or the name itself in one that does not.
QString nameKey(const QString &name, bool ignoresCase);

// Whether two names differ, but only by letter case.
bool differOnlyByCase(const QString &a, const QString &b);

} // namespace fs
