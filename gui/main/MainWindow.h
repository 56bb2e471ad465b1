#pragma once

#include "core/run/RunSettings.h"
#include "gui/main/TakenFolder.h"

#include <QMainWindow>
#include <QString>

#include <optional>

class DatesTakenController;
class DisplayBar;
struct FolderIntake;
class IntakeController;
class MenuBar;
class QMimeData;
class ResultList;
class RowChoice;
class RunController;
class RunStatusPane;
class SettingsPanel;
class SourceList;
class SourceListModel;
class SplitterBar;
class UndoController;
class WorkController;

// The main window: it lays out the panes (the settings panel, the run
// status, the two lists with the bar between them, the display bar) and
// shows what its controllers say: the intake of a folder, the run of the
// job, the undoing of a run. It holds the one job: the folder taken in and
// its rows.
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
    // entries on a thread of its own and shows them once listed, or says
    // why it cannot; intakeEnded tells when. A folder is taken in only when
    // no other is being read.
    void takeIn(const QString &folder);
    // Whether a folder is being read: no other intake, run or reset starts
    // meanwhile, and once the read lasts, the window shows it and locks.
    bool intakeInProgress() const;
    // Runs the job, after a confirmation when the preferences ask for one.
    void startRun();
    // Empties the job and sets the panel back, after a confirmation when
    // the preferences ask for one.
    void resetJob();

    // Undoes the newest run that is not undone yet, after a confirmation
    // when the preferences ask for one, then takes its folder in again.
    void undoLastRun();
    // When the last run was cut short (the program stopped mid-run), says
    // so and offers to undo it.
    void offerUndoOfInterruptedRun();

    // Says in the status line which file a list was written to.
    void showListWritten(const QString &file);

    // Sorts the source list by the column and direction the pop-ups select;
    // by date once the dates photos were taken are in.
    void sortSourceList();

    // Whether the dates the listed photos were taken are still being read.
    bool readingDatesTaken() const;
    // Takes the folder on show in again, as the list preferences now say.
    void listAgain();
    // Locks the window while a run works, or unlocks it.
    void setLocked(bool locked);

    // The settings panel, which a run reads once, at its start.
    const SettingsPanel &settingsPanel() const { return *m_settings; }
    // What a run would do now: the panel's settings, on the rows it takes.
    RunSettings runSettings() const;

    // Whether a run, or the undoing of one, is in progress: the window is
    // locked from its start to its completion.
    bool runInProgress() const;
    // Holds a run (or an undoing) at the item it has reached, while the
    // user is asked whether to stop it; resumeRun goes on from there.
    void pauseRun();
    void resumeRun();
    // Stops the run, or the undoing, in progress after the item in hand,
    // after a confirmation when the preferences ask for one.
    void askToStop();

    // The rows taken in, and the list of results (the run's table, then
    // the folder's tree).
    const SourceListModel &sourceRows() const { return *m_sourceRows; }
    const ResultList &resultList() const { return *m_resultList; }

    // The folder taken in as it was given; empty when none.
    const QString &takenFolder() const { return m_folder.path; }

signals:
    // An intake has ended: the folder is on show, or the user was told
    // why not.
    void intakeEnded();
    // A run has started: from now on the folder changes.
    void runStarted();
    // The dates the listed photos were taken are all in.
    void datesTakenRead();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLists(QWidget *root);
    void wireControls();
    void wireIntake();
    void wireRun();
    void wireUndo();
    void wireDatesTaken();
    // What a run and an undoing alike show in the run status.
    void showWorkOf(WorkController *work);

    // Locks the controls that could start or change a job, or unlocks
    // them: during a run, and during a read that lasts.
    void lockControls(bool locked);
    // What a lock for a while (a read that lasts, a journal checked) keeps
    // of the controls it locks, to put them back as they were.
    struct BeforeLock
    {
        bool runEnabled;
        bool resetEnabled;
    };
    BeforeLock controlsNow() const;
    void restoreControls(const BeforeLock &before);
    // Shows that a folder is being read, the window locked; endReading
    // puts back what it showed before.
    void showReading(const QString &status);
    void endReading();
    void showIntake(const TakenFolder &folder, FolderIntake &intake);

    // Shows the source list's column that the display pop-up selects.
    void applyDisplayMode();
    // The undo command is on when a run can be undone and none is in progress.
    void refreshUndoAction();

    MenuBar *m_menu;
    SettingsPanel *m_settings;
    RunStatusPane *m_runStatus;
    DisplayBar *m_displayBar;
    SourceList *m_sourceList;
    SplitterBar *m_splitterBar;
    ResultList *m_resultList;
    SourceListModel *m_sourceRows; // the source list's rows

    IntakeController *m_intake;
    RunController *m_run;
    UndoController *m_undo;
    RowChoice *m_rowChoice;
    DatesTakenController *m_datesTaken;

    TakenFolder m_folder;
    bool m_locked = false; // a run, or an undoing, is in progress
    // What a read that lasts locked, set while the read is on show.
    std::optional<BeforeLock> m_beforeReading;
    // The same, while a journal is checked before an undo.
    std::optional<BeforeLock> m_beforeJournalCheck;
    // The same, while something waits for the dates photos were taken.
    std::optional<BeforeLock> m_beforeDatesTaken;
};
