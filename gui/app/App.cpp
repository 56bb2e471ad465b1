#include "gui/app/App.h"

#include "gui/app/MakerSite.h"
#include "gui/app/MenuBar1.h"
#include "core/prefs/PrefValue.h"
#include "gui/models/SourceListModel.h"
#include "gui/platform/Desktop.h"
#include "gui/platform/Pictures.h"
#include "gui/dialogs/AboutWindow.h"
#include "gui/dialogs/ExportWindow.h"
#include "gui/main/MainWindow.h"
#include "gui/dialogs/PrefWindow.h"
#include "gui/app/QtJapanese.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QUrl>

#include <utility>

namespace {
App *g_app = nullptr;
// Start-up steps, shown with QT_LOGGING_RULES="quillet.startup.info=true".
Q_LOGGING_CATEGORY(startUpLog, "quillet.startup", QtWarningMsg)
}

App *app()
{
    return g_app;
}

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLET_VERSION));
    QApplication::setWindowIcon(applicationIcon());
    // Lets the desktop match the windows to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUILLET_APP_ID));
    // Windows are hidden, never closed; only a quit ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!installQtJapanese())
        qWarning("Quillet: Qt's Japanese translation (qtbase_ja.qm) not found; Qt's own texts stay English");
    const QString japanese = QStringLiteral("Noto Sans CJK JP");
    if (QFontDatabase::families().contains(japanese)) {
        QFont font = QApplication::font();
        font.setFamily(japanese);
        QApplication::setFont(font);
    }
}

App::App() : m_menuBar(new MenuBar1(this))
{
    g_app = this;
    const auto bind = [this](QAction *action, bool (App::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    bind(m_menuBar->FileOpen, &App::_FileOpen_Action);
    bind(m_menuBar->FileStart, &App::_FileStart_Action);
    bind(m_menuBar->FileReset, &App::_FileReset_Action);
    bind(m_menuBar->FileExport, &App::_FileExport_Action);
    bind(m_menuBar->FilePref, &App::_FilePref_Action);
    bind(m_menuBar->AppleAbout, &App::_AppleAbout_Action);
    bind(m_menuBar->HelpLink, &App::_HelpLink_Action);
    bind(m_menuBar->HelpGuide, &App::_HelpGuide_Action);
    bind(m_menuBar->FileQuit, &App::_FileQuit_Action);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &App::Event_Close);
}

App::~App()
{
    m_export = nullptr;
    m_main.reset();
    m_about.reset();
    m_pref.reset();
    if (g_app == this)
        g_app = nullptr;
}

MainWindow *App::mainWindow()
{
    if (!m_main)
        m_main = std::make_unique<MainWindow>(m_menuBar);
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
    if (!m_export)
        m_export = new ExportWindow(mainWindow());
    return m_export;
}

void App::Event_Open()
{
    SoftName = QStringLiteral("Quillet");
    const FileResult loaded = m_prefs.InitPrefFile(QStringLiteral(".quillet_prefs"));
    if (!loaded.ok)
        qWarning("Quillet: preferences not read from %s: %s", qPrintable(m_prefs.filePath()),
                 qPrintable(loaded.reason));
    ShowAbout();
}

void App::Event_Close()
{
    if (m_closed)
        return;
    m_closed = true;
    const FileResult written = m_prefs.WritePrefsFile();
    if (!written.ok)
        qWarning("Quillet: preferences not written to %s: %s", qPrintable(m_prefs.filePath()),
                 qPrintable(written.reason));
}

void App::applyStoredPref()
{
    const PrefValue v = PrefValue::parse(m_prefs.GetPrefString(PrefValue::name, PrefValue::fallback));
    PrefState[0] = v.showDialogs;
    PrefState[1] = v.openFolder;
    TimerSpeed = v.timerSpeed;
}

void App::ShowAbout()
{
    AboutWindow *about = aboutWindow();
    about->setAboutText(QStringLiteral("\r\r") + SoftName + QLatin1Char(' ') + QApplication::applicationVersion()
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
    if (m_folderAfterHandOver.isEmpty())
        return;
    MainWindow *main = mainWindow();
    main->takeIn(std::exchange(m_folderAfterHandOver, QString()));
    qCInfo(startUpLog).noquote() << "folder taken in:" << main->f << "entries:" << main->beforeRows()->rowCount();
}

bool App::_FileOpen_Action()
{
    mainWindow()->DropAction(QStringLiteral("open"), nullptr);
    return true;
}

bool App::_FileStart_Action()
{
    mainWindow()->ButAction(0);
    return true;
}

bool App::_FileReset_Action()
{
    mainWindow()->ButAction(1);
    return true;
}

bool App::_FileExport_Action()
{
    ExportWindow *w = exportWindow();
    w->prepare();
    w->show();
    w->raise();
    return true;
}

bool App::_FilePref_Action()
{
    PrefWindow *w = prefWindow();
    w->show();
    w->raise();
    return true;
}

bool App::_AppleAbout_Action()
{
    ShowAbout();
    return true;
}

bool App::_HelpLink_Action()
{
    desktop().openUrl(QUrl(maker::homePage));
    return true;
}

bool App::_HelpGuide_Action()
{
    desktop().openUrl(QUrl(maker::userGuide));
    return true;
}

bool App::_FileQuit_Action()
{
    const bool running = m_main && m_main->runInProgress();
    if (running) {
        desktop().beep();
        // Nothing more is changed on disk while the user decides.
        m_main->pauseRun();
        const bool quit = desktop().confirm(m_main.get(), QStringLiteral("変更仕分処理を中止してもよいですか？"),
                                            QStringLiteral("処理の途中でアプリケーションを終了させると変更仕分けが完了しません。"),
                                            QStringLiteral("終了する"));
        if (!quit) {
            m_main->resumeRun();
            return true;
        }
    }
    // exit, not quit: quit would first ask every window to close, and the
    // main window answers a close by asking this command again.
    QCoreApplication::exit(0);
    return true;
}
