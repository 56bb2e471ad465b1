/*
 * Builds the Qt application before App, opens it, then runs the event loop until exit.
 */
#include "app/App.h"
#include "platform/QuitSignals.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    setUpApplication();
    App app;
    quitOnSignals([] { QCoreApplication::exit(0); });
    app.Event_Open();
    return application.exec();
}
