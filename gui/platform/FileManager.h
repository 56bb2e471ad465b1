#pragma once

#include <QString>

#include <functional>

// Shows a folder in the desktop's file manager, never in Quillet: through
// the file manager's own interface on the session bus
// (org.freedesktop.FileManager1), where a file manager offers it, else
// through the desktop's handler of folders.
namespace fileManager {

enum class ShownBy {
    FileManager,   // the file manager's interface took it
    FolderHandler, // handed to the desktop's handler of folders
    Nothing        // neither could take it
};

// Asks without waiting for the answer, so the window never hangs on a slow
// bus; `shown`, when given, hears how it went.
void showFolder(const QString &folder, const std::function<void(ShownBy)> &shown = {});

} // namespace fileManager
