#include "gui/main/UndoDriver.h"

#include <chrono>

namespace {

constexpr auto slice = std::chrono::milliseconds(8);
constexpr qint64 reportEveryMs = 50;

} // namespace

UndoDriver::UndoDriver(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("undoDriver"));
    m_timer->setObjectName(QStringLiteral("undoTimer"));
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &UndoDriver::tick);
}

void UndoDriver::start(std::unique_ptr<RunUndo> undo)
{
    m_undo = std::move(undo);
    m_paused = false;
    m_reportedAt.invalidate();
    m_timer->start();
}

void UndoDriver::pause()
{
    if (!m_timer->isActive())
        return;
    m_timer->stop();
    m_paused = true;
}

void UndoDriver::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    m_timer->start();
}

void UndoDriver::tick()
{
    m_undo->undoFor(slice);
    if ((!m_reportedAt.isValid() || m_reportedAt.hasExpired(reportEveryMs)) && m_undo->total() > 0) {
        m_reportedAt.start();
        emit progressed(static_cast<int>(qint64(m_undo->done()) * 100 / m_undo->total()));
    }
    if (m_undo->finished()) {
        m_timer->stop();
        emit finished();
    }
}
