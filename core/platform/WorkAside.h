#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Work done on a thread beside the caller's: the one way Quillet does work
// aside, with one rule for its life. The work belongs to its WorkAside;
// when that goes, work not begun yet is dropped, the piece under way is
// told to stop (stopRequested()) and waited for. Nothing done aside
// outlives its owner, and nothing it was to report reaches an owner that
// is gone.
//
// Pieces of work run one after the other on one thread, kept between them:
// starting a thread for each would cost more than a piece of fast work.
// What is to follow a piece (`then`) is called on the thread of a context
// object, by its event loop, unless the piece was cancelled meanwhile or
// either of them is gone. When no thread can be had, a piece is done at
// once on the caller's.
class QObject;

class WorkAside
{
public:
    WorkAside() = default;
    // Cancels, then waits for the piece under way.
    ~WorkAside();
    WorkAside(const WorkAside &) = delete;
    WorkAside &operator=(const WorkAside &) = delete;

    // Has `work` done after the pieces started before it. Work that must be
    // done is waited for before its WorkAside goes.
    void start(std::function<void()> work);
    // The same, and once it is done, `then` is called on the thread of
    // `context`.
    void start(std::function<void()> work, QObject *context, std::function<void()> then);
    // Drops the pieces not begun and tells the one under way to stop; the
    // `then` of none of them is called. Pieces started after it run.
    void cancel();
    // Waits until every piece started is done (a `then` comes later, from
    // the event loop).
    void wait();
    // Waits for that at most `time`; whether every piece is done.
    bool waitFor(std::chrono::nanoseconds time);
    // Whether a piece waits or is under way.
    bool isBusy() const;

    // For the work itself: whether the piece under way was told to stop.
    bool stopRequested() const { return m_underWay.load() <= m_cancelledThrough->load(); }

private:
    struct Piece
    {
        std::function<void()> work;
        QObject *context;
        std::function<void()> then;
        std::uint64_t number;
    };

    void serve();
    void finish(const Piece &piece);
    bool idle() const { return m_waiting.empty() && !m_working; }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Piece> m_waiting;
    bool m_working = false;
    bool m_closing = false;
    std::uint64_t m_numbered = 0;
    std::atomic<std::uint64_t> m_underWay = 0;
    // Shared with the `then`s on their way, which a cancel stops.
    std::shared_ptr<std::atomic<std::uint64_t>> m_cancelledThrough = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::thread m_thread;
};
