#pragma once

#include "core/run/RunUndo.h"
#include "gui/main/WorkThread.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>

// Drives the checking of a run's journal, then the undoing of the run, in
// slices of about 8 ms, one a tick of the window's timer, each done on a
// thread of its own, so that the window stays responsive however long the
// journal is and however long the disk keeps one waiting.
class UndoDriver : public QObject
{
    Q_OBJECT
public:
    explicit UndoDriver(QObject *parent);

    // Checks `journal` line by line; checked tells when it is over.
    void check(std::unique_ptr<UndoJournal> journal);
    // The journal checked last, handed over.
    std::unique_ptr<UndoJournal> takeChecked() { return std::move(m_journal); }

    void start(std::unique_ptr<RunUndo> undo);
    // The undoing in progress; nullptr when none.
    const RunUndo *undo() const { return m_undo.get(); }
    // The undoing finished, handed over (its journal is let go with it).
    std::unique_ptr<RunUndo> takeFinished() { return std::move(m_undo); }
    bool isRunning() const { return m_timer->isActive() || m_paused || m_undoThread.isWorking(); }

    // Holds the undoing where it is, once the slice under way is done (it
    // waits for it); resume goes on from there.
    void pause();
    void resume();
    // Has the undoing in progress stop after the change in hand; finished
    // tells, the undo's outcome saying it was stopped.
    void stop();

signals:
    // How far the checking or the undoing has gone, at most every 50 ms.
    void progressed(int percent);
    // The journal is checked (takeChecked says how it went).
    void checked();
    // Every change is undone, or was left where it is.
    void finished();

private:
    // Starts the slices of the work just handed over.
    void begin();
    void tick();
    void sliceDone(bool allDone);
    void report(int percent);

    QTimer *m_timer;
    std::unique_ptr<UndoJournal> m_journal; // being checked
    std::unique_ptr<RunUndo> m_undo;
    WorkThread m_undoThread; // gone before m_undo and m_journal, once its work is over
    bool m_paused = false;
    QElapsedTimer m_reportedAt; // invalid until the first report
};
