#pragma once

#include <QString>
#include <QUrl>

// The help pages shipped with the program, opened as local files: "doc"
// beside the executable (the build tree), else the installed documentation
// folder (share/doc/quillet).
QString helpFolder();

// The home page: what Quillet is, its version, where it keeps its files.
QUrl homePageUrl();
// The user guide.
QUrl userGuideUrl();
