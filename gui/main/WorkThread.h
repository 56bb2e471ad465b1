#pragma once

#include <QObject>
#include <QThreadPool>

#include <functional>

// A thread of its own on which a driver has its work on the disk done, one
// piece at a time, so that the window goes on answering while the disk
// keeps a rename waiting; the end of each piece is told on the driver's
// thread. A piece may be held: waited for, its end told only when it is let
// go again.
class WorkThread : public QObject
{
public:
    explicit WorkThread(QObject *parent = nullptr);
    // Waits for the piece under way.
    ~WorkThread() override;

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

    QThreadPool m_thread;
    // Numbered, so that the end of a piece told after a hold is not taken
    // for the end of the next.
    int m_number = 0;
    bool m_working = false;
    bool m_held = false;
    bool m_result = false;
    std::function<void(bool)> m_after;
};
