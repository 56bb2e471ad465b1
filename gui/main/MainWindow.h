#pragma once

#include "core/platform/OpenFolder.h"
#include "core/journal/UndoJournal.h"
#include "core/run/RunEngine.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <optional>

class ResultList;
class DisplayBar;
struct FolderIntake;
class DateTakenDriver;
class IntakeDriver;
class MenuBar;
class QMimeData;
class RunDriver;
class RunStatusPane;
class SettingsPanel;
class SourceList;
class SourceListModel;
class SplitterBar;
class UndoDriver;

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
    // Has `then` done once those dates are in, at once when none are being
    // read; meanwhile the window is locked and says how far they have got.
    void afterDatesTaken(std::function<void()> then);
    // Takes the folder on show in again, as the list preferences now say.
    void listAgain();
    // Locks the window while a run works, or unlocks it.
    void setLocked(bool locked);

    // The settings panel, which a run reads once, at its start.
    const SettingsPanel &settingsPanel() const { return *m_settings; }

    // Whether a run, or the undoing of one, is in progress: the window is
    // locked from its start to its completion.
    bool runInProgress() const;
    // Holds a run (or an undoing) at the item it has reached, while the
    // user is asked whether to stop it; resumeRun goes on from there.
    void pauseRun();
    void resumeRun();

    // The rows taken in, and the list of results (the run's table, then
    // the folder's tree).
    const SourceListModel &sourceRows() const { return *m_sourceRows; }
    const ResultList &resultList() const { return *m_resultList; }

    // The folder taken in as it was given (empty when none; after a run,
    // the folder the tree shows).
    const QString &takenFolder() const { return m_takenFolder; }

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
    // Locks the controls that could start or change a job, or unlocks
    // them: during a run, and during a read that lasts.
    void lockControls(bool locked);

    void startIntake(const QString &folder, qsizetype itemsGiven);
    // Shows that a folder is being read and how far it has got, the window
    // locked; endReading puts back what it showed before.
    void showReading(qsizetype entriesRead);
    void endReading();
    struct BeforeReading;
    // Unlocks the controls, as they were before a lock for a while.
    void restoreControls(const BeforeReading &before);
    void showIntake(const QString &folder, FolderIntake &intake);

    void wireDatesTaken();
    // Starts reading the dates the listed photos were taken, when the
    // preferences ask for them.
    void readDatesTaken();
    // Stops reading them, for rows that are going.
    void stopReadingDates();
    void endWaitingForDates();

    void wireControls();
    void buildLists(QWidget *root);

    // Shows the source list's column that the display pop-up selects.
    void applyDisplayMode();
    void splitterPressed(int x);
    void splitterDragged(int x);

    OpenFolder openTakenInFolder();
    void wireRun();
    QString statusOf(RunStep step) const;
    // Shows what the step that just ended did.
    void showStepEnded(RunStep step);
    void complete();
    void showPerFolderRenamed();
    // Unlocks the window, reports the failures and reads the folder's tree.
    void finishRun();
    // The failure dialog, when there are failures; `counts` says what was
    // done in all, or, when empty, the dialog counts the failures.
    void showFailures(const std::vector<Failure> &failures, const QString &counts = QString());

    // Why a run's journal is being checked.
    enum class UndoRequest { FromMenu, CutShortAtStart };
    // Checks the journal of `run` whole, aside, the window locked meanwhile;
    // journalChecked goes on as `request` asks.
    void checkJournal(const RecordedRun &run, UndoRequest request);
    void journalChecked();
    // Undoes the run of `journal`, checked.
    void undoRun(std::unique_ptr<UndoJournal> journal);
    void finishUndo();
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
    FileId m_takenInFolder; // the folder whose entries the source list shows
    QString m_takenFolder;
    QString m_folderPath; // the folder taken in, ending with "/"
    int m_splitterGrabX = 0;

    // Drives the run in progress, and keeps the last one: its result table
    // stays on show until the tree replaces it.
    RunDriver *m_runDriver;
    UndoDriver *m_undoDriver;
    bool m_locked = false; // a run, or an undoing, is in progress

    IntakeDriver *m_intake;
    DateTakenDriver *m_datesTaken;
    // How many items the chooser, the command line or a drop gave for the
    // intake under way: the first folder among them is taken in.
    qsizetype m_itemsGiven = 1;
    // What a read that lasts locked, to be put back when it ends; set while
    // the read is on show.
    struct BeforeReading
    {
        bool runEnabled;
        bool resetEnabled;
    };
    std::optional<BeforeReading> m_beforeReading;
    // The same, while a journal is checked before an undo.
    std::optional<BeforeReading> m_beforeJournalCheck;
    // The same, while something waits for the dates photos were taken.
    std::optional<BeforeReading> m_beforeDatesTaken;
    UndoRequest m_undoRequest = UndoRequest::FromMenu;
};
