#pragma once

// Which volume a folder lies on, told the same way when a card is put back,
// whichever device or mount point it gets then.

#include <QString>

namespace fs {

// The serial number (or UUID) of the file system holding the open folder
// `dirFd`, as the system's device database knows it, else read from the
// volume's boot sector where that may be read (FAT and exFAT); empty when
// neither can be had.
QString volumeOf(int dirFd);

} // namespace fs
