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

RunDriver::RunDriver(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("runDriver"));
    const char *names[] = {"collectTimer", "renameTimer", "makeFoldersTimer", "moveTimer", "completeTimer"};
    for (size_t i = 0; i < m_timers.size(); ++i) {
        m_timers[i] = new QTimer(this);
        m_timers[i]->setObjectName(QLatin1String(names[i]));
        connect(m_timers[i], &QTimer::timeout, this, &RunDriver::tick);
    }
    m_perFolderTimer = new QTimer(this);
    m_perFolderTimer->setInterval(0);
    connect(m_perFolderTimer, &QTimer::timeout, this, [this] {
        const bool done = m_run->renamePerFolderFor(std::chrono::milliseconds(8));
        if (done || m_reportedAt.elapsed() >= reportEveryMs) {
            m_reportedAt.restart();
            reportRenamedRows();
        }
        if (!done)
            return;
        m_perFolderTimer->stop();
        emit perFolderRenamed();
    });
}

void RunDriver::renamePerFolder()
{
    m_perFolderTimer->start();
}

void RunDriver::start(std::unique_ptr<RunEngine> run, std::shared_ptr<const std::vector<SourceRow>> rows,
                      RunSpeed speed)
{
    m_run = std::move(run);
    freeInBackground(std::exchange(m_rows, std::move(rows)));
    m_run->setBeforeItem(m_beforeItem);
    m_paused = nullptr;
    m_pendingPercent = -1;
    const int period = periodFor(speed);
    m_asFastAsPossible = period == 0;
    for (QTimer *timer : m_timers)
        timer->setInterval(period);
    m_reportedAt.start();
    stepTimer(RunStep::Collect).start();
}

void RunDriver::clear()
{
    for (QTimer *timer : m_timers)
        timer->stop();
    m_perFolderTimer->stop();
    m_paused = nullptr;
    m_run.reset();
    freeInBackground(std::exchange(m_rows, nullptr));
}

void RunDriver::pause()
{
    for (QTimer *timer : m_timers)
        pauseTimer(timer);
    pauseTimer(m_perFolderTimer);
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
    if (m_paused)
        m_paused->start();
    m_paused = nullptr;
}

void RunDriver::tick()
{
    const RunStep step = m_run->step();
    // The journal's sync at the end of a step goes on while the window
    // does: the run waits for it a slice at a time.
    const auto slice = m_asFastAsPossible ? std::chrono::milliseconds(8) : std::chrono::milliseconds(0);
    if (step == RunStep::Complete) {
        if (!m_run->journalCaughtUp(slice))
            return;
        // Stopped first: whoever hears of completion may wait for the user
        // in an event loop of its own, where the timer would tick again.
        stepTimer(RunStep::Complete).stop();
        emit completed();
        return;
    }
    if (m_asFastAsPossible)
        m_run->doItemsFor(slice);
    else if (m_run->journalCaughtUp(slice))
        m_run->doItem();
    std::vector<int> deleted = m_run->takeDeletedRows();
    if (!deleted.empty())
        emit rowsDeleted(deleted);
    if (m_run->step() != step)
        endStep(step);
    else
        report(step, false);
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
    stepTimer(m_run->step()).start();
    stepTimer(step).stop();
}
