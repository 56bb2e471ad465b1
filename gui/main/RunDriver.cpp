#include "gui/main/RunDriver.h"

#include "core/platform/FreeInBackground.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace {

int periodFor(RunSpeed speed)
{
    switch (speed) {
    case SlowSpeed:
        return 200;
    case StandardSpeed:
        return 100;
    case FastSpeed:
        break;
    }
    // As fast as the timer goes.
    return 0;
}

int percent(int done, int last)
{
    return last > 0 ? static_cast<int>(std::floor(static_cast<double>(done) / last * 100.0)) : 100;
}

// Reporting on every tick would cost more than the tick's work.
constexpr qint64 reportEveryMs = 50;

} // namespace

RunDriver::RunDriver(QObject *parent) : QObject(parent), m_runThread(this)
{
    setObjectName(QStringLiteral("runDriver"));
    m_runThread.setObjectName(QStringLiteral("runThread"));
    m_stepTimer = new QTimer(this);
    m_stepTimer->setObjectName(QStringLiteral("stepTimer"));
    connect(m_stepTimer, &QTimer::timeout, this, &RunDriver::tick);
    m_perFolderTimer = new QTimer(this);
    m_perFolderTimer->setInterval(0);
    connect(m_perFolderTimer, &QTimer::timeout, this, &RunDriver::tickPerFolder);
}

void RunDriver::renamePerFolder()
{
    m_perFolderTimer->start();
}

void RunDriver::start(std::unique_ptr<RunEngine> run, std::shared_ptr<const std::vector<SourceRow>> rows,
                      RunSpeed speed)
{
    Q_ASSERT(!m_runThread.isWorking());
    m_run = std::move(run);
    freeInBackground(std::exchange(m_rows, std::move(rows)));
    m_run->setBeforeItem(m_beforeItem);
    m_paused = nullptr;
    m_isPaused = false;
    m_pendingPercent = -1;
    const int period = periodFor(speed);
    m_asFastAsPossible = period == 0;
    m_stepTimer->setInterval(period);
    m_reportedAt.start();
    m_stepTimer->start();
}

void RunDriver::clear()
{
    m_runThread.drop();
    m_stepTimer->stop();
    m_perFolderTimer->stop();
    m_paused = nullptr;
    m_isPaused = false;
    m_run.reset();
    freeInBackground(std::exchange(m_rows, nullptr));
}

void RunDriver::pause()
{
    m_isPaused = true;
    // Nothing changes on the disk from here on.
    m_runThread.hold();
    pauseTimer(m_stepTimer);
    pauseTimer(m_perFolderTimer);
}

void RunDriver::stop()
{
    m_run->stop();
    // The tick that ends the run waits for no period; a timer ticking
    // starts again with it (the per-folder renaming has none).
    m_stepTimer->setInterval(0);
}

void RunDriver::pauseTimer(QTimer *timer)
{
    if (timer->isActive()) {
        timer->stop();
        m_paused = timer;
    }
}

void RunDriver::resume()
{
    m_isPaused = false;
    QTimer *paused = std::exchange(m_paused, nullptr);
    // Items done before the pause are told now, and their timer goes on.
    if (!m_runThread.release() && paused)
        paused->start();
}

void RunDriver::tickAgain(QTimer *timer)
{
    if (m_isPaused)
        m_paused = timer;
    else
        timer->start();
}

void RunDriver::doAside(QTimer *timer, std::function<bool()> work, std::function<void(bool)> after)
{
    timer->stop();
    m_runThread.start(std::move(work), std::move(after));
}

void RunDriver::tick()
{
    RunEngine *run = m_run.get();
    const RunStep step = run->step();
    QTimer *timer = m_stepTimer;
    // The journal's sync at the end of a step goes on while the window
    // does: the run waits for it a slice at a time.
    const auto slice = m_asFastAsPossible ? std::chrono::milliseconds(8) : std::chrono::milliseconds(0);
    if (step == RunStep::Complete) {
        // The timer stays stopped once the journal has caught up: whoever
        // hears of completion may wait for the user in an event loop of its
        // own, where it would tick again.
        doAside(timer, [run, slice] { return run->journalCaughtUp(slice); }, [this, timer](bool caughtUp) {
            if (caughtUp)
                emit completed();
            else
                tickAgain(timer);
        });
        return;
    }
    const bool fast = m_asFastAsPossible;
    doAside(
        timer,
        [run, slice, fast] {
            if (fast)
                run->doItemsFor(slice);
            else if (run->journalCaughtUp(slice))
                run->doItem();
            return true;
        },
        [this, step](bool) { itemsDone(step); });
}

void RunDriver::tickPerFolder()
{
    RunEngine *run = m_run.get();
    doAside(m_perFolderTimer, [run] { return run->renamePerFolderFor(std::chrono::milliseconds(8)); },
            [this](bool done) {
                if (done || m_reportedAt.elapsed() >= reportEveryMs) {
                    m_reportedAt.restart();
                    reportRenamedRows();
                }
                if (done)
                    emit perFolderRenamed();
                else
                    tickAgain(m_perFolderTimer);
            });
}

void RunDriver::itemsDone(RunStep step)
{
    std::vector<int> deleted = m_run->takeDeletedRows();
    if (!deleted.empty())
        emit rowsDeleted(deleted);
    if (m_run->step() != step) {
        endStep(step);
        return;
    }
    report(step, false);
    tickAgain(m_stepTimer);
}

void RunDriver::report(RunStep step, bool now)
{
    if (!now)
        m_pendingPercent = percent(m_run->position(), m_run->lastItem());
    if (!now && m_reportedAt.elapsed() < reportEveryMs)
        return;
    m_reportedAt.restart();
    reportRenamedRows();
    if (m_pendingPercent >= 0)
        emit progressed(step, std::exchange(m_pendingPercent, -1));
}

void RunDriver::reportRenamedRows()
{
    const auto [first, last] = m_run->takeRenamedRows();
    if (first >= 0)
        emit resultsRenamed(first, last);
}

void RunDriver::endStep(RunStep step)
{
    report(step, true);
    emit stepEnded(step);
    tickAgain(m_stepTimer);
}
