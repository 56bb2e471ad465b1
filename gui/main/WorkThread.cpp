#include "gui/main/WorkThread.h"

#include <utility>

void WorkThread::start(std::function<bool()> work, std::function<void(bool)> after)
{
    Q_ASSERT(!m_working);
    m_working = true;
    m_after = std::move(after);
    const int number = ++m_number;
    m_thread.start([this, work = std::move(work)] { m_result = work(); }, this, [this, number] { done(number); });
}

void WorkThread::hold()
{
    m_held = true;
    m_thread.wait();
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
    // Its end, on its way, is for a piece no longer working: done() lets
    // it be.
    m_thread.wait();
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
