#pragma once

#include "core/run/RunUndo.h"
#include "gui/main/WorkThread.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>

// Drives the undoing of a run in slices of about 8 ms, one a tick of the
// window's timer, each done on a thread of its own, so that the window
// stays responsive however many changes there are to undo and however long
// the disk keeps one waiting.
class UndoDriver : public QObject
{
    Q_OBJECT
public:
    explicit UndoDriver(QObject *parent);

    void start(std::unique_ptr<RunUndo> undo);
    // The undoing in progress or the last one; nullptr before the first.
    const RunUndo *undo() const { return m_undo.get(); }
    bool isRunning() const { return m_timer->isActive() || m_paused || m_undoThread.isWorking(); }

    // Holds the undoing where it is, once the slice under way is done (it
    // waits for it); resume goes on from there.
    void pause();
    void resume();

signals:
    // How far the undoing has gone, at most every 50 ms.
    void progressed(int percent);
    // Every change is undone, or was left where it is.
    void finished();

private:
    void tick();
    void sliceDone(bool allDone);

    QTimer *m_timer;
    std::unique_ptr<RunUndo> m_undo;
    WorkThread m_undoThread; // gone before m_undo, once its work is over
    bool m_paused = false;
    QElapsedTimer m_reportedAt; // invalid until the first report
};
