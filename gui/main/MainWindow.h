#pragma once

#include "core/platform/OpenFolder.h"
#include "core/run/FolderGrouping.h"
#include "core/job/PanelRules.h"
#include "core/run/RunEngine.h"
#include "core/run/RunSettings.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include <array>
#include <memory>

class DirViewList;
class MenuBar;
class QComboBox;
class QGroupBox;
class QLabel;
class QMimeData;
class QProgressBar;
class QPushButton;
class QTreeView;
class SourceList;
class SourceListModel;
class SpinningWheel;
class SplitterBar;
class StepIndicator;
class DisplayBar;
class DropZone;
class RunStatusPane;
class SettingsPanel;

// The main window: it holds the one job, its lists, its settings panel and
// the run's controls.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(MenuBar *menuBar);

    // Takes in the folder the user chooses with the folder chooser.
    void chooseFolder();
    // Takes in the folder of a drag's first item.
    void takeDrop(const QMimeData *item);
    // Takes in a folder as the chooser or a drop gives it: lists its
    // entries, or says why it cannot.
    void takeIn(const QString &folder);
    // Runs the job, after a confirmation when the preferences ask for one.
    void startRun();
    // Empties the job and sets the panel back, after a confirmation when
    // the preferences ask for one.
    void resetJob();

    // Sorts the source list by the column and direction the pop-ups select.
    void sortSourceList();
    // Locks the window while a run works, or unlocks it.
    void setLocked(bool locked);

    // The settings panel, which a run reads once, at its start.
    const SettingsPanel &settingsPanel() const { return *m_settings; }

    // Whether a run is in progress: the window is locked from its start to
    // its completion.
    bool runInProgress() const;
    // Holds a run at the item it has reached, while the user is asked
    // whether to stop it; resumeRun goes on from there.
    void pauseRun();
    void resumeRun();
    // Called before each item of every run with its step and item (to act
    // between two items); unset by default.
    RunEngine::ItemObserver beforeRunItem;
    // The run in progress or the last one; nullptr before the first.
    const RunEngine *run() const { return m_run.get(); }
    // The item the run does next in its step.
    int runPosition() const;

    SourceListModel *beforeRows() const { return m_beforeRows; }
    // The folder whose entries the source list shows; empty when none.
    const QString &listedFolder() const { return takenFolder; }

    // Region A: the two lists and the bar between them.
    SourceList *sourceList;
    SplitterBar *splitterBar;
    DirViewList *resultList;
    QTimer collectTimer;
    QTimer renameTimer;
    QTimer makeFoldersTimer;
    QTimer moveTimer;
    QTimer completeTimer;

    // The folder taken in as it was given (empty when none; after a run,
    // the folder the tree shows) and its path ending with "/".
    QString takenFolder;
    QString folderPath;
    int splitterGrabX = 0;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void wireControls();
    void buildLists(QWidget *root);


    // Shows the source list's column that the display pop-up selects.
    void applyDisplayMode();
    void splitterPressed(int x);
    void splitterDragged(int x);

    OpenFolder openTakenInFolder();
    std::array<QTimer *, 5> stepTimers();
    QTimer &timerOf(RunStep step);
    // One tick of the step timer on: one item of the run.
    void runTick();
    QString statusOf(RunStep step) const;
    // Shows what the step that just ended did and hands over to the timer
    // of the step the run is at now.
    void closeStep(RunStep step);
    void renamePerFolder();
    void complete();
    // Shows a step's progress and status, at most every 50 ms; `flush`
    // writes what is pending at the end of a step.
    void showProgress(int percent, const QString &status);
    void flushProgress();

    MenuBar *m_menu;
    SettingsPanel *m_settings;
    RunStatusPane *m_runStatus;
    DisplayBar *m_displayBar;
    SourceListModel *m_beforeRows; // the source list's rows
    FileId m_takenInFolder; // the folder whose entries the source list shows

    // The run in progress, or the last one: its result table stays on show
    // until the tree replaces it.
    std::unique_ptr<RunEngine> m_run;
    bool m_locked = false;           // a run is in progress
    bool m_asFastAsPossible = false; // each tick does items for about 8 ms
    QTimer *m_pausedStep = nullptr; // the step timer that pauseRun stopped
    QElapsedTimer m_shownAt;
    int m_pendingPercent = -1;
    QString m_pendingStatus;
};
