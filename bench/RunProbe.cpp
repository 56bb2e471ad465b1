/*
 * Measures how long a run keeps the window's thread from its event loop. During RunProbe::run a
 * timer records the spans between turns of the loop, while the event filter times the ticks and
 * the calls delivered to the run thread object. Once the result tree is shown and painted, the
 * spans are split into those that overlap the end of a step and the others. watchLoop takes the
 * same kind of gap around any work, without looking at steps.
 */
#include "bench/RunProbe.h"

#include "gui/main/MainWindow.h"
#include "gui/main/RunDriver.h"
#include "gui/widgets/FolderTreeList.h"
#include "tests/WindowPages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

#include <algorithm>

namespace bench {

namespace {

double ms(qint64 ns)
{
    return static_cast<double>(ns) / 1e6;
}

} // namespace

// The run thread object is found by its object name, so it must exist before the probe is made and
// keep the name "runThread".
RunProbe::RunProbe(MainWindow *window)
    : m_window(window),
      m_driver(testing::runPage(window).driver()),
      m_runThread(m_driver->findChild<QObject *>(QStringLiteral("runThread"))),
      m_stepTimer(&testing::runPage(window).stepTimer())
{
    m_watchdog.setTimerType(Qt::PreciseTimer);
    m_watchdog.setInterval(10);
    connect(&m_watchdog, &QTimer::timeout, this, &RunProbe::watchdog);
    m_stepTimer->installEventFilter(this);
    m_runThread->installEventFilter(this);
    connect(m_driver, &RunDriver::completed, this, [this] {
        if (m_loop)
            m_loop->quit();
    });
}

void RunProbe::watchdog()
{
    const qint64 now = m_clock.nsecsElapsed();
    // Each span starts where the one before ended, so together they cover the run without holes.
    m_gaps.push_back({m_lastTurn, now});
    m_lastTurn = now;
}

int RunProbe::stepOfRun() const
{
    const RunEngine *run = m_driver->run();
    return run ? static_cast<int>(run->step()) : 0;
}

bool RunProbe::eventFilter(QObject *watched, QEvent *event)
{
    const bool tick = event->type() == QEvent::Timer && watched != m_runThread;
    const bool itemsDone = event->type() == QEvent::MetaCall && watched == m_runThread;
    if (!tick && !itemsDone)
        return false;
    const int stepBefore = stepOfRun();
    const qint64 from = m_clock.nsecsElapsed();
    // The filter delivers the event itself in order to time it; the true returned below keeps Qt
    // from delivering it a second time.
    watched->event(event);
    const qint64 to = m_clock.nsecsElapsed();
    const int stepAfter = stepOfRun();
    // A tick does items of the step the run is at.
    const int step = stepBefore;
    if (ms(to - from) > m_figures.longestTickMs) {
        m_figures.longestTickMs = ms(to - from);
        m_figures.longestTickStep = step;
    }
    // The step's time runs from the start of its first tick to the end of its last, waits between
    // them included.
    if (step == 2) {
        if (m_renameFrom < 0)
            m_renameFrom = from;
        m_renameTo = to;
    }
    if (stepAfter != stepBefore)
        m_closings.push_back({from, to});
    return true;
}

Watched watchLoop(const std::function<void()> &start, const std::function<bool()> &finished)
{
    QElapsedTimer clock;
    clock.start();
    qint64 lastTurn = 0;
    Watched watched;
    const auto turn = [&] {
        const qint64 now = clock.nsecsElapsed();
        watched.worstGapMs = std::max(watched.worstGapMs, ms(now - lastTurn));
        lastTurn = now;
    };
    // A turn every 5 ms at the least: fine enough for a goal of 50 ms, and
    // little work beside the threads it watches.
    QTimer watchdog;
    watchdog.setTimerType(Qt::PreciseTimer);
    watchdog.setInterval(5);
    QObject::connect(&watchdog, &QTimer::timeout, turn);
    watchdog.start();
    start();
    // Sleeps until an event comes (the watch's own, at the latest): given a
    // time, processEvents returns at once when no event waits, and the loop
    // would take a core from the threads it watches.
    while (!finished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Counts the stretch since the timer's last turn, which would otherwise be missing from the
    // worst gap.
    turn();
    watched.ms = ms(clock.nsecsElapsed());
    return watched;
}

void waitForTree(FolderTreeList *list)
{
    // A tree already shown may have sent its signal before, and the loop would then wait for one
    // that does not come.
    if (!list->isReading())
        return;
    QEventLoop loop;
    QObject::connect(list, &FolderTreeList::treeShown, &loop, &QEventLoop::quit);
    loop.exec();
}

RunFigures RunProbe::run()
{
    m_figures = RunFigures();
    m_gaps.clear();
    m_closings.clear();
    m_renameFrom = m_renameTo = -1;

    QEventLoop loop;
    m_loop = &loop;
    m_clock.start();
    m_lastTurn = 0;
    m_watchdog.start();
    m_window->startRun();
    // A run may be over when startRun returns. Its quit would have reached a loop not yet running,
    // which has no effect, so exec must not be entered then.
    if (m_window->runInProgress())
        loop.exec();
    // Numbering again in each folder goes on after the last step's timer.
    while (m_window->runInProgress())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    waitForTree(testing::lists(m_window).resultList());
    // Paints at once instead of queuing it, so that drawing the result is part of the whole time.
    m_window->repaint();
    m_figures.wholeMs = ms(m_clock.nsecsElapsed());
    m_watchdog.stop();
    m_loop = nullptr;

    // Called by hand to close the last span, now that the timer has stopped.
    watchdog();
    for (const Span &gap : m_gaps) {
        m_figures.worstGapAllMs = std::max(m_figures.worstGapAllMs, ms(gap.to - gap.from));
        bool closing = false;
        // Overlap test: a tick from 125 to 140 ms touches a gap from 100 to 130, as 125 < 130 and
        // 140 > 100; one starting at 130 does not.
        for (const Span &tick : m_closings)
            closing = closing || (tick.from < gap.to && tick.to > gap.from);
        if (!closing)
            m_figures.worstGapMs = std::max(m_figures.worstGapMs, ms(gap.to - gap.from));
    }
    if (m_renameFrom >= 0)
        m_figures.renameStepMs = ms(m_renameTo - m_renameFrom);
    return m_figures;
}

} // namespace bench
