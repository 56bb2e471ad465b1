/*
 * Connects the menu commands to the windows that carry them out, and holds the preferences those
 * windows share. A menu action calls a handler on the application object, which gets its window
 * from an accessor that builds it on first use and passes the command on. Start-up loads the
 * preferences file and shows the about window; when that window hands over, the main window either
 * takes in a folder set beforehand or offers to undo an interrupted run. Quitting pauses a run
 * while the user is asked, and the preferences are written as the event loop ends.
 */
#include "gui/app/App.h"

#include "gui/app/MenuBar.h"
#include "core/prefs/PrefValue.h"
#include "gui/models/SourceListModel.h"
#include "gui/platform/Desktop.h"
#include "gui/platform/HelpPages.h"
#include "gui/platform/Pictures.h"
#include "gui/dialogs/AboutWindow.h"
#include "gui/dialogs/ExportWindow.h"
#include "gui/main/MainWindow.h"
#include "gui/dialogs/PrefWindow.h"
#include "gui/dialogs/PreviewWindow.h"
#include "gui/main/SettingsPanel.h"
#include "gui/app/QtJapanese.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QUrl>

#include <utility>

namespace {
// Set by the constructor and cleared by the destructor, so app() gives null before the object
// exists and after it is gone.
App *g_app = nullptr;
// Start-up steps, shown with QT_LOGGING_RULES="quillet.startup.info=true".
Q_LOGGING_CATEGORY(startUpLog, "quillet.startup", QtWarningMsg)
}

App *app()
{
    return g_app;
}

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Quillet"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLET_VERSION));
}

void setUpApplication()
{
    nameApplication();
    QApplication::setWindowIcon(applicationIcon());
    // Lets the desktop match the windows to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUILLET_APP_ID));
    // Windows are hidden, never closed; only a quit ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!installQtJapanese())
        qWarning("Quillet: Qt's Japanese translation (qtbase_ja.qm) not found; Qt's own texts stay English");
    const QString japanese = QStringLiteral("Noto Sans CJK JP");
    // The family is changed on a copy of the current font, which keeps its size and weight;
    // without the family installed, the default font stays.
    if (QFontDatabase::families().contains(japanese)) {
        QFont font = QApplication::font();
        font.setFamily(japanese);
        QApplication::setFont(font);
    }
}

App::App() : m_menuBar(new MenuBar(this))
{
    g_app = this;
    // The lambda drops the checked flag that triggered carries, so handlers can take no arguments.
    // With this as context, the connection ends with the object.
    const auto bind = [this](QAction *action, void (App::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    bind(m_menuBar->openAction, &App::chooseFolder);
    bind(m_menuBar->runAction, &App::runJob);
    bind(m_menuBar->resetAction, &App::resetJob);
    bind(m_menuBar->exportAction, &App::showExport);
    bind(m_menuBar->previewAction, &App::showPreview);
    bind(m_menuBar->undoRunAction, &App::undoLastRun);
    bind(m_menuBar->preferencesAction, &App::showPreferences);
    bind(m_menuBar->aboutAction, &App::showAboutBox);
    bind(m_menuBar->homePageAction, &App::openHomePage);
    bind(m_menuBar->userGuideAction, &App::openUserGuide);
    bind(m_menuBar->quitAction, &App::quit);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &App::saveOnQuit);
}

App::~App()
{
    // Both are children of the main window and die with it in the reset below, so the pointers are
    // cleared first and never dangle.
    m_export = nullptr;
    m_preview = nullptr;
    m_main.reset();
    m_about.reset();
    m_pref.reset();
    if (g_app == this)
        g_app = nullptr;
}

MainWindow *App::mainWindow()
{
    if (!m_main) {
        m_main = std::make_unique<MainWindow>(m_menuBar);
        // Connected only where the window is created: done on each call, one click would open the
        // preview several times.
        connect(&m_main->settingsPanel(), &SettingsPanel::sampleClicked, this, &App::showPreview);
    }
    return m_main.get();
}

AboutWindow *App::aboutWindow()
{
    if (!m_about) {
        m_about = std::make_unique<AboutWindow>();
        connect(m_about.get(), &AboutWindow::handedOver, this, &App::mainWindowShown);
    }
    return m_about.get();
}

PrefWindow *App::prefWindow()
{
    if (!m_pref)
        m_pref = std::make_unique<PrefWindow>();
    return m_pref.get();
}

ExportWindow *App::exportWindow()
{
    // Asking for the parent through mainWindow() creates the main window too, if there is none
    // yet.
    if (!m_export)
        m_export = new ExportWindow(mainWindow());
    return m_export;
}

PreviewWindow *App::previewWindow()
{
    if (!m_preview)
        m_preview = new PreviewWindow(mainWindow());
    return m_preview;
}

void App::showPreview()
{
    // A click on the sample arrives here without passing through the action, so its enabled state
    // has to be tested here. It is tested first, so a disabled preview does not create the main
    // window.
    if (m_menuBar->previewAction->isEnabled() && !mainWindow()->intakeInProgress())
        previewWindow()->showPlan();
}

void App::start()
{
    productName = QStringLiteral("Quillet");
    const FileResult loaded = m_prefs.load(QStringLiteral(".quillet_prefs"));
    if (!loaded.ok)
        qWarning("Quillet: preferences not read from %s: %s", qPrintable(m_prefs.filePath()),
                 qPrintable(loaded.reason));
    showAboutBox();
}

void App::saveOnQuit()
{
    if (m_closed)
        return;
    // Set before the write, so a save that fails is reported once and not tried again by a later
    // call.
    m_closed = true;
    const FileResult written = m_prefs.save();
    if (!written.ok)
        qWarning("Quillet: preferences not written to %s: %s", qPrintable(m_prefs.filePath()),
                 qPrintable(written.reason));
}

void App::applyStoredPreferences()
{
    const PrefValue v = PrefValue::parse(m_prefs.value(PrefValue::name, PrefValue::fallback));
    showDialogs = v.showDialogs;
    openFolderAfterRun = v.openFolder;
    runSpeed = v.timerSpeed;
    listPreferences = ListPreferences::read(m_prefs);
}

void App::setListPreferences(const ListPreferences &preferences)
{
    // The exchange stores the new value and returns the old one for the comparison. It stands
    // first, so the value is kept even without a main window, and is in place before the folder is
    // listed again.
    if (std::exchange(listPreferences, preferences) != preferences && m_main)
        m_main->listAgain();
}

void App::showAboutBox()
{
    AboutWindow *about = aboutWindow();
    about->setAboutText(QStringLiteral("\r\r") + productName + QLatin1Char(' ') + QApplication::applicationVersion()
                        + QStringLiteral("\rCopyright © 2026 Pelloran. All rights reserved."));
    about->show();
    about->raise();
    about->activateWindow();
}

void App::takeInAfterHandOver(const QString &folder)
{
    m_folderAfterHandOver = folder;
}

void App::mainWindowShown()
{
    qCInfo(startUpLog, "main window shown");
    MainWindow *main = mainWindow();
    if (m_folderAfterHandOver.isEmpty()) {
        main->offerUndoOfInterruptedRun();
        return;
    }
    // A run cut short is told of once the folder is in.
    connect(
        main, &MainWindow::intakeEnded, this,
        [main] {
            qCInfo(startUpLog).noquote() << "folder taken in:" << main->takenFolder()
                                         << "entries:" << main->sourceRows().rowCount();
            main->offerUndoOfInterruptedRun();
        },
        Qt::SingleShotConnection);
    // The folder is emptied as it is passed on: a second hand-over finds no folder and goes
    // straight to the undo offer. The connection above comes first, so that an intake ending at
    // once is still noticed.
    main->takeIn(std::exchange(m_folderAfterHandOver, QString()));
}

void App::chooseFolder()
{
    mainWindow()->chooseFolder();
}

void App::runJob()
{
    mainWindow()->startRun();
}

void App::resetJob()
{
    mainWindow()->resetJob();
}

void App::undoLastRun()
{
    mainWindow()->undoLastRun();
}

void App::showExport()
{
    ExportWindow *w = exportWindow();
    w->prepare();
    w->show();
    w->raise();
}

void App::showPreferences()
{
    PrefWindow *w = prefWindow();
    w->show();
    w->raise();
}


void App::openHomePage()
{
    desktop().openUrl(homePageUrl());
}

void App::openUserGuide()
{
    desktop().openUrl(userGuideUrl());
}

void App::quit()
{
    // Tests m_main directly, as mainWindow() would build a window just to quit.
    const bool running = m_main && m_main->runInProgress();
    if (running) {
        desktop().beep();
        // Nothing more is changed on disk while the user decides.
        m_main->pauseRun();
        const bool quit = desktop().confirm(m_main.get(), QStringLiteral("変更仕分処理を中止してもよいですか？"),
                                            QStringLiteral("処理の途中でアプリケーションを終了させると変更仕分けが完了しません。"),
                                            QStringLiteral("終了する"));
        if (!quit) {
            // Only a refusal resumes the run; when the user agrees, it stays paused while the
            // program exits.
            m_main->resumeRun();
            return;
        }
    }
    // exit, not quit: quit would first ask every window to close, and the
    // main window answers a close by asking this command again.
    QCoreApplication::exit(0);
}
