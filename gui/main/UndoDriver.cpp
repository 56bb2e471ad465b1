/*
 * Runs a journal check or an undo as a chain of short slices. The zero-interval timer fires tick,
 * which hands one slice to the worker thread; sliceDone then reports progress and restarts the
 * timer until the work is over. A journal still held goes before an undo, so it must be taken
 * before start is called.
 */
#include "gui/main/UndoDriver.h"

#include <chrono>

namespace {

constexpr auto slice = std::chrono::milliseconds(8);
constexpr qint64 reportEveryMs = 50;

} // namespace

UndoDriver::UndoDriver(QObject *parent) : QObject(parent), m_timer(new QTimer(this)), m_undoThread(this)
{
    setObjectName(QStringLiteral("undoDriver"));
    m_timer->setObjectName(QStringLiteral("undoTimer"));
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &UndoDriver::tick);
}

void UndoDriver::check(std::unique_ptr<UndoJournal> journal)
{
    Q_ASSERT(!m_undoThread.isWorking());
    m_journal = std::move(journal);
    begin();
}

void UndoDriver::start(std::unique_ptr<RunUndo> undo)
{
    Q_ASSERT(!m_undoThread.isWorking());
    m_undo = std::move(undo);
    begin();
}

void UndoDriver::begin()
{
    m_paused = false;
    m_reportedAt.invalidate();
    m_timer->start();
}

void UndoDriver::pause()
{
    if (!m_timer->isActive() && !m_undoThread.isWorking())
        return;
    m_timer->stop();
    m_undoThread.hold();
    m_paused = true;
}

void UndoDriver::resume()
{
    if (!m_paused)
        return;
    // Cleared before release, which may call sliceDone at once: that restarts the timer only when
    // not paused.
    m_paused = false;
    // A slice done before the pause is told now, and the timer goes on.
    if (!m_undoThread.release())
        m_timer->start();
}

void UndoDriver::stop()
{
    if (m_undo)
        m_undo->stop();
}

void UndoDriver::tick()
{
    // At interval 0 the timer would fire again during the slice, and WorkThread takes one piece at
    // a time.
    m_timer->stop();
    if (UndoJournal *journal = m_journal.get()) {
        m_undoThread.start([journal] { return journal->checkFor(slice); },
                           [this](bool allDone) { sliceDone(allDone); });
        return;
    }
    RunUndo *undo = m_undo.get();
    m_undoThread.start(
        [undo] {
            undo->undoFor(slice);
            return undo->isOver();
        },
        [this](bool allDone) { sliceDone(allDone); });
}

void UndoDriver::report(int percent)
{
    if (!m_reportedAt.isValid() || m_reportedAt.hasExpired(reportEveryMs)) {
        m_reportedAt.start();
        emit progressed(percent);
    }
}

void UndoDriver::sliceDone(bool allDone)
{
    const bool checking = m_journal != nullptr;
    // Widened before multiplying: 30,000,000 done times 100 would overflow an int. An empty undo
    // reports nothing, as there is no total to divide by.
    if (checking)
        report(m_journal->checkedPercent());
    else if (m_undo->total() > 0)
        report(static_cast<int>(qint64(m_undo->done()) * 100 / m_undo->total()));
    // The timer is already stopped here and the thread no longer counts as working, so a slot may
    // hand over the next work.
    if (allDone && checking)
        emit checked();
    else if (allDone)
        emit finished();
    else if (!m_paused)
        m_timer->start();
}
