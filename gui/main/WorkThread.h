#pragma once

#include "core/platform/WorkAside.h"

#include <QObject>

#include <functional>

// The thread on which a driver has its work on the disk done, one piece at
// a time, so that the window goes on answering while the disk keeps a
// rename waiting; the end of each piece is told on the driver's thread. A
// piece may be held: waited for, its end told only when it is let go again.
class WorkThread : public QObject
{
public:
    explicit WorkThread(QObject *parent = nullptr) : QObject(parent) {}

    // Has `work` done on the thread; once it is done, `after` is called on
    // this object's thread with what it returned (when held, at release).
    // One piece at a time.
    void start(std::function<bool()> work, std::function<void(bool)> after);
    // A piece is under way, or done and its end not told yet.
    bool isWorking() const { return m_working; }

    // Waits for the piece under way: nothing it does is left to happen
    // after this. Its end is told at release.
    void hold();
    // Tells the end of a piece held, if there is one; whether there was.
    bool release();
    // Waits for the piece under way, whose end is then never told.
    void drop();

private:
    // The piece with the number `number` is done.
    void done(int number);
    void tellEnd();

    bool m_working = false;
    bool m_held = false;
    bool m_result = false;
    // Numbered, so that the end of a piece told after a hold is not taken
    // for the end of the next.
    int m_number = 0;
    std::function<void(bool)> m_after;
    // Last: it goes first, waiting for the piece under way, which writes
    // m_result. The ends of pieces come to this object.
    WorkAside m_thread;
};
