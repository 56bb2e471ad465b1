/*
 * Runs the start-up steps in order, then the event loop, whose exit code the program returns.
 */
#include "gui/app/App.h"
#include "gui/app/CommandLine.h"
#include "gui/app/OpenFileCheck.h"
#include "gui/platform/QuitSignals.h"
#include "core/platform/Heap.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char *argv[])
{
    fs::setUpHeap();
    answerHelpAndVersion(argc, argv);
    if (!enoughOpenFilesForTheWindow())
        return EXIT_FAILURE;
    // Takes Qt's own options out of argc and argv, so the folder is read afterwards.
    QApplication application(argc, argv);
    setUpApplication();
    const QString folder = folderFromCommandLine(argc, argv);
    App app;
    quitOnSignals([] { QCoreApplication::exit(0); });
    app.takeInAfterHandOver(folder);
    app.start();
    return application.exec();
}
