#pragma once

#include "core/prefs/PrefValue.h"
#include "core/run/RunEngine.h"
#include "gui/main/WorkThread.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

// Drives a run with one step timer: each tick has one item of the step the
// run is at done (at full speed, items for about 8 ms) and reports what the
// engine did. The items are done on a thread of their own, so that the
// window goes on answering while the disk keeps a rename waiting; the timer
// ticks again once they are done. It stops while the run is paused and
// after completion.
class RunDriver : public QObject
{
    Q_OBJECT
public:
    explicit RunDriver(QObject *parent);

    // Starts `run` at its first step, at the pace of `speed`; `rows` are
    // the ones it reads, held as long as the run is.
    void start(std::unique_ptr<RunEngine> run, std::shared_ptr<const std::vector<SourceRow>> rows, RunSpeed speed);
    // Lets the last run go (its result table with it).
    void clear();

    // The rows the run reads, shared with whoever shows its results.
    std::shared_ptr<const std::vector<SourceRow>> sourceRows() const { return m_rows; }
    // The run in progress or the last one; nullptr before the first.
    RunEngine *run() { return m_run.get(); }
    const RunEngine *run() const { return m_run.get(); }

    // Completion's per-folder renaming, in slices of about 8 ms; the rows
    // it renames are reported as during the steps, and perFolderRenamed
    // tells when it is done.
    void renamePerFolder();

    // Holds the run at the item it has reached, once the items under way
    // are done (it waits for them); resume goes on from there.
    void pause();
    void resume();
    // Has the run stop after the item in hand (see RunEngine::stop); the
    // next tick, at once whatever the speed, ends it, and completed tells.
    void stop();

    // Called before each item of every later run with its step and item
    // (to act between two items), on the thread that does the items; unset
    // by default.
    void setBeforeItem(RunEngine::ItemObserver observer) { m_beforeItem = std::move(observer); }

    QTimer &stepTimer() { return *m_stepTimer; }
    const QTimer &stepTimer() const { return *m_stepTimer; }

signals:
    // Source rows whose entries were just deleted.
    void rowsDeleted(const std::vector<int> &rows);
    // Result rows renamed since the last report, and the step's progress;
    // reported at most every 50 ms, and what is pending when a step ends.
    void resultsRenamed(int first, int last);
    void progressed(RunStep step, int percent);
    // `step` is over; the run is at the next one.
    void stepEnded(RunStep step);
    // The run has reached completion; its timer is stopped.
    void completed();
    void perFolderRenamed();

private:
    void tick();
    void tickPerFolder();
    // Has `work` done on the run's thread, `timer` stopped meanwhile; then
    // `after` is told what the work returned, on the window's thread.
    void doAside(QTimer *timer, std::function<bool()> work, std::function<void(bool)> after);
    // `timer` goes on ticking, or once the run is resumed.
    void tickAgain(QTimer *timer);
    void pauseTimer(QTimer *timer);
    // What the items done aside did, told; `step` is the step they were of.
    void itemsDone(RunStep step);
    void report(RunStep step, bool now);
    void reportRenamedRows();
    void endStep(RunStep step);

    QTimer *m_stepTimer;
    QTimer *m_perFolderTimer;
    std::shared_ptr<const std::vector<SourceRow>> m_rows; // what m_run reads: it goes first
    std::unique_ptr<RunEngine> m_run;
    WorkThread m_runThread; // gone before m_run, once its work is over
    RunEngine::ItemObserver m_beforeItem;
    bool m_asFastAsPossible = false;
    QTimer *m_paused = nullptr; // the timer that pause stopped
    bool m_isPaused = false;
    QElapsedTimer m_reportedAt;
    int m_pendingPercent = -1; // progress not reported yet
};
