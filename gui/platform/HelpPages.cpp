/*
 * Builds local file URLs for the help pages, looking up the documentation folder afresh on each
 * call; whether a page exists is not checked.
 */
#include "gui/platform/HelpPages.h"

#include "gui/platform/InstalledFolder.h"

QString helpFolder()
{
    return installedFolder(QStringLiteral("doc"), QStringLiteral(QUILLET_DOC_FROM_PROGRAM),
                           QStringLiteral(QUILLET_DOC_DIR));
}

QUrl homePageUrl()
{
    return QUrl::fromLocalFile(helpFolder() + QLatin1String("/index.html"));
}

QUrl userGuideUrl()
{
    return QUrl::fromLocalFile(helpFolder() + QLatin1String("/userguide.html"));
}
