#pragma once

#include "core/prefs/ListPreferences.h"
#include "core/prefs/PreferencesFile.h"
#include "core/prefs/PrefValue.h"

#include <QObject>
#include <QString>

#include <memory>

class AboutWindow;
class ExportWindow;
class MainWindow;
class MenuBar;
class PrefWindow;
class PreviewWindow;

// The application object: lives as long as the program, owns the menu bar
// and the preferences, and creates each window on first use.
class App : public QObject
{
    Q_OBJECT
public:
    App();
    ~App() override;

    QString productName;
    // Confirmations and the completion message are shown.
    bool showDialogs = false;
    // The folder is opened in the file manager after a run.
    bool openFolderAfterRun = false;
    // How fast a run goes: SlowSpeed, StandardSpeed or FastSpeed.
    RunSpeed runSpeed = SlowSpeed;
    // How folders are listed: photos' dates taken, names in natural order.
    ListPreferences listPreferences;

    PreferencesFile &preferencesFile() { return m_prefs; }
    MenuBar &menuBar() { return *m_menuBar; }

    // The windows, each created on its first use.
    MainWindow *mainWindow();
    AboutWindow *aboutWindow();
    PrefWindow *prefWindow();
    ExportWindow *exportWindow();
    PreviewWindow *previewWindow();
    bool hasMainWindow() const { return m_main != nullptr; }

    // Sets the product name, loads the preferences and shows the start-up
    // window.
    void start();
    // Writes the preferences; runs once, whatever ended the program.
    void saveOnQuit();
    // Applies the stored "pref" value to the three settings above, and the
    // stored list preferences.
    void applyStoredPreferences();
    // New list preferences: a folder on show is taken in again with them.
    void setListPreferences(const ListPreferences &preferences);
    void showAboutBox();
    // Takes `folder` in as the folder chooser's answer once the start-up
    // window has handed over to the main window; an empty text takes none.
    void takeInAfterHandOver(const QString &folder);

    // The menu commands.
    void chooseFolder();
    void runJob();
    void resetJob();
    void undoLastRun();
    void showExport();
    // Opens the preview of the run, when the run command could start one.
    void showPreview();
    void showPreferences();
    void openHomePage();
    void openUserGuide();
    // Quits, asking first while a run is in progress.
    void quit();

private:
    PreferencesFile m_prefs;
    MenuBar *m_menuBar;
    // Every window has one owner: these three are ours; the export dialog
    // is a child of the main window, which deletes it.
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<AboutWindow> m_about;
    std::unique_ptr<PrefWindow> m_pref;
    ExportWindow *m_export = nullptr;
    PreviewWindow *m_preview = nullptr; // a child of the main window, like the export dialog
    bool m_closed = false;
    QString m_folderAfterHandOver;

    void mainWindowShown();
};

// The one application object.
App *app();

// Name and version of the application, which --version tells.
void nameApplication();

// Name, version, font, Qt's own texts in Japanese and quit behaviour of the
// application, set before the first window.
void setUpApplication();
