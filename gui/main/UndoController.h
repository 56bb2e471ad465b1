#pragma once

#include "core/journal/JournalReader.h"
#include "gui/main/WorkController.h"

#include <memory>

class UndoDriver;
class UndoJournal;

// Undoes runs: the newest run not undone yet, from the menu, or the run cut
// short that start-up finds. The run's journal is checked whole, aside
// (UndoDriver), before anything is asked or undone; then the run is undone
// change by change, and its folder taken in again. It says what the window
// shows meanwhile, and asks, warns and reports in dialogs of its own.
class UndoController : public WorkController
{
    Q_OBJECT
public:
    explicit UndoController(QWidget *window);

    // Undoes the newest run that is not undone yet, after a confirmation
    // when the preferences ask for one.
    void undoLastRun();
    // When the last run was cut short (the program stopped mid-run), says
    // so and offers to undo it.
    void offerUndoOfInterruptedRun();
    // Whether there is a run to undo.
    bool hasRunToUndo() const;
    // Holds an undoing at the change it has reached; resume goes on.
    void pause();
    void resume();
    // Whether a run is being undone (not only its journal checked).
    bool isUndoing() const;
    // Has the undoing in progress stop after the change in hand.
    void stop();
    // Says that the run of the journal at `journalPath` was stopped, with
    // what it had `done`, and offers to undo that at once.
    void offerUndoOfStoppedRun(const QString &journalPath, const QString &done);

signals:
    // A journal is being checked: the window locks for a while, busy.
    void journalCheckStarted();
    // The check is over: the window is as it was before.
    void journalCheckEnded();
    // Whether there is a run to undo may have changed.
    void runToUndoChanged();
    // The run is undone as far as it could be: its folder is to be taken
    // in again, so that the lists show what is on the disk now.
    void folderToTakeIn(const QString &folder);

private:
    // Why a run's journal is being checked.
    enum class Request { FromMenu, CutShortAtStart };
    // Checks the journal of `run` whole, aside, the window locked meanwhile;
    // journalChecked goes on as `request` asks.
    void checkJournal(const RecordedRun &run, Request request);
    void journalChecked();
    // Undoes the run of `journal`, checked.
    void undoRun(std::unique_ptr<UndoJournal> journal);
    void finishUndo();

    UndoDriver *m_driver;
    Request m_request = Request::FromMenu;
};
