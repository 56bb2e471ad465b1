#include "core/platform/WorkAside.h"

#include <QMetaObject>
#include <QObject>

#include <system_error>
#include <utility>

WorkAside::~WorkAside()
{
    cancel();
    // No `then` on its way is called once this object is gone.
    *m_cancelledThrough = UINT64_MAX;
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void WorkAside::start(std::function<void()> work)
{
    start(std::move(work), nullptr, {});
}

void WorkAside::start(std::function<void()> work, QObject *context, std::function<void()> then)
{
    std::unique_lock lock(m_mutex);
    Piece piece{std::move(work), context, std::move(then), ++m_numbered};
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread([this] { serve(); });
        } catch (const std::system_error &) {
            // No thread to be had: done here and now.
            lock.unlock();
            m_underWay = piece.number;
            piece.work();
            finish(piece);
            return;
        }
    }
    m_waiting.push_back(std::move(piece));
    lock.unlock();
    m_changed.notify_all();
}

void WorkAside::cancel()
{
    std::deque<Piece> dropped;
    {
        const std::lock_guard lock(m_mutex);
        *m_cancelledThrough = m_numbered;
        dropped.swap(m_waiting);
    }
    m_changed.notify_all();
    // What the dropped pieces hold goes here, outside the lock.
}

void WorkAside::wait()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return idle(); });
}

bool WorkAside::waitFor(std::chrono::nanoseconds time)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, time, [this] { return idle(); });
}

bool WorkAside::isBusy() const
{
    const std::lock_guard lock(m_mutex);
    return !idle();
}

void WorkAside::serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_closing || !m_waiting.empty(); });
        if (m_waiting.empty())
            return;
        Piece piece = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_working = true;
        m_underWay = piece.number;
        lock.unlock();
        piece.work();
        finish(piece);
        // What the work holds goes before the piece counts as done.
        piece = {};
        lock.lock();
        m_working = false;
        m_changed.notify_all();
    }
}

void WorkAside::finish(const Piece &piece)
{
    if (!piece.then || piece.number <= *m_cancelledThrough)
        return;
    // Posted before the piece counts as done, so that whoever waits for it
    // finds its end on the way; checked again when it arrives, for a cancel
    // (or the end of this object) that came in between. Posted to a context
    // that is gone, it is dropped with it.
    QMetaObject::invokeMethod(
        piece.context,
        [cancelledThrough = m_cancelledThrough, number = piece.number, then = piece.then] {
            if (number > *cancelledThrough)
                then();
        },
        Qt::QueuedConnection);
}
