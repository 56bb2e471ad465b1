/*
 * Loads Qt's own Japanese texts from its translations folder and installs them.
 */
#include "gui/app/QtJapanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installQtJapanese()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Deleted at once: its parent would otherwise keep it until the application ends.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
