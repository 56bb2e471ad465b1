#pragma once

#include <functional>
#include <system_error>
#include <thread>

// Work done on a thread of its own while the caller goes on, or at once
// when no thread can be had. wait() (or the end of its life) waits for it.
class WorkAside
{
public:
    explicit WorkAside(std::function<void()> work)
    {
        try {
            // A copy: a thread that cannot start leaves the work to do here.
            m_thread = std::thread(work);
        } catch (const std::system_error &) {
            work();
        }
    }
    ~WorkAside() { wait(); }
    WorkAside(const WorkAside &) = delete;
    WorkAside &operator=(const WorkAside &) = delete;

    void wait()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};
