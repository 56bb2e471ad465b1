#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The folder that holds the program's pictures: "resources" beside the
// executable, else the installed data folder.
QString resourcesFolder();

// The picture of that file name without ".png", read on first use and kept
// for the program's life. White is transparent except in the row icons and
// their masks. A missing or unreadable file gives a null pixmap.
const QPixmap &picture(const QString &name);

// The program's icon, in every size drawn for it; empty when its files are
// missing.
QIcon applicationIcon();
