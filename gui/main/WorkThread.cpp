#include "gui/main/WorkThread.h"

#include <QMetaObject>

#include <utility>

WorkThread::WorkThread(QObject *parent) : QObject(parent)
{
    // One thread, kept between pieces: one started for each would cost
    // more than a piece of fast work.
    m_thread.setMaxThreadCount(1);
    m_thread.setExpiryTimeout(-1);
}

WorkThread::~WorkThread()
{
    m_thread.waitForDone();
}

void WorkThread::start(std::function<bool()> work, std::function<void(bool)> after)
{
    Q_ASSERT(!m_working);
    m_working = true;
    m_after = std::move(after);
    const int number = ++m_number;
    m_thread.start([this, work = std::move(work), number] {
        m_result = work();
        // Posted before the work ends: once it has, this object may be gone
        // (and what was posted to it with it).
        QMetaObject::invokeMethod(this, [this, number] { done(number); }, Qt::QueuedConnection);
    });
}

void WorkThread::hold()
{
    m_held = true;
    m_thread.waitForDone();
}

bool WorkThread::release()
{
    if (!std::exchange(m_held, false) || !m_working)
        return false;
    // The piece is over: hold waited for it.
    tellEnd();
    return true;
}

void WorkThread::drop()
{
    m_thread.waitForDone();
    m_working = false;
    m_held = false;
    m_after = nullptr;
}

void WorkThread::done(int number)
{
    if (number == m_number && m_working && !m_held)
        tellEnd();
}

void WorkThread::tellEnd()
{
    m_working = false;
    const std::function<void(bool)> after = std::exchange(m_after, nullptr);
    after(m_result);
}
