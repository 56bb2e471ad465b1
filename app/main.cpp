#include "app/App.h"
#include "platform/QuitSignals.h"
#include "ui/QtJapanese.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    setUpApplication();
    if (!installQtJapanese())
        qWarning("Quillet: Qt's Japanese translation (qtbase_ja.qm) not found; Qt's own texts stay English");
    App app;
    quitOnSignals([] { QCoreApplication::exit(0); });
    app.Event_Open();
    return application.exec();
}
