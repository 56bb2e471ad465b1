#include "gui/platform/HelpPages.h"

#include <QCoreApplication>
#include <QDir>

#ifndef QUILLET_DOC_DIR
#define QUILLET_DOC_DIR ""
#endif

QString helpFolder()
{
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1String("/doc");
    if (QDir(beside).exists())
        return beside;
    return QStringLiteral(QUILLET_DOC_DIR);
}

QUrl homePageUrl()
{
    return QUrl::fromLocalFile(helpFolder() + QLatin1String("/index.html"));
}

QUrl userGuideUrl()
{
    return QUrl::fromLocalFile(helpFolder() + QLatin1String("/userguide.html"));
}
