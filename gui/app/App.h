#pragma once

#include "core/prefs/PrefModule.h"

#include <QObject>
#include <QString>

#include <memory>

class AboutWindow;
class ExportWindow;
class MainWindow;
class MenuBar1;
class PrefWindow;

// The application object: lives as long as the program, owns the menu bar
// and the preferences, and creates each window on first use.
class App : public QObject
{
    Q_OBJECT
public:
    App();
    ~App() override;

    QString SoftName;
    // Show dialogs; open the folder after a run.
    bool PrefState[2] = {false, false};
    // 0 slow, 1 standard, 2 fast.
    int TimerSpeed = 0;

    PrefModule &prefModule() { return m_prefs; }
    MenuBar1 &menuBar() { return *m_menuBar; }

    // The windows, each created on its first use.
    MainWindow *mainWindow();
    AboutWindow *aboutWindow();
    PrefWindow *prefWindow();
    ExportWindow *exportWindow();
    bool hasMainWindow() const { return m_main != nullptr; }

    // Sets the product name, loads the preferences and shows the start-up
    // window.
    void Event_Open();
    // Writes the preferences; runs once, whatever ended the program.
    void Event_Close();
    // Applies the stored "pref" value to PrefState and TimerSpeed.
    void applyStoredPref();
    void ShowAbout();
    // Takes `folder` in as the folder chooser's answer once the start-up
    // window has handed over to the main window; an empty text takes none.
    void takeInAfterHandOver(const QString &folder);

    bool _FileOpen_Action();
    bool _FileStart_Action();
    bool _FileReset_Action();
    bool _FileExport_Action();
    bool _FilePref_Action();
    bool _AppleAbout_Action();
    bool _HelpLink_Action();
    bool _HelpGuide_Action();
    bool _FileQuit_Action();

private:
    PrefModule m_prefs;
    MenuBar1 *m_menuBar;
    // Every window has one owner: these three are ours; the export dialog
    // is a child of the main window, which deletes it.
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<AboutWindow> m_about;
    std::unique_ptr<PrefWindow> m_pref;
    ExportWindow *m_export = nullptr;
    bool m_closed = false;
    QString m_folderAfterHandOver;

    void mainWindowShown();
};

// The one application object.
App *app();

// Name, version, font, Qt's own texts in Japanese and quit behaviour of the
// application, set before the first window.
void setUpApplication();
