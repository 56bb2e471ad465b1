/*
 * Tries two folders relative to the executable, in order, and returns the first that exists.
 */
#include "gui/platform/InstalledFolder.h"

#include <QCoreApplication>
#include <QDir>

QString installedFolder(const QString &besideProgram, const QString &fromProgram, const QString &configured)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    for (const QString &folder : {programFolder + QLatin1Char('/') + besideProgram,
                                  QDir::cleanPath(programFolder + QLatin1Char('/') + fromProgram)}) {
        if (QDir(folder).exists())
            return folder;
    }
    // Returned without a check, so callers may receive a missing folder.
    return configured;
}
