#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <array>
#include <functional>
#include <vector>

class FolderTreeList;
class MainWindow;
class QEventLoop;
class RunDriver;

namespace bench {

// What one run through the window cost.
struct RunFigures
{
    double wholeMs = 0;      // from the run command to the tree read and painted
    double renameStepMs = 0; // from the first rename tick to the step's end
    double worstGapMs = 0;   // between two turns of the event loop, closing passes left out
    double worstGapAllMs = 0;
    // The longest the window's thread spent on the run at once: a tick, or
    // the news of the items done on the run's thread; closing passes included.
    double longestTickMs = 0;
    int longestTickStep = 0;
};

// Returns when the tree the list is reading is on show.
void waitForTree(FolderTreeList *list);

// Work watched from the event loop's side: how long it took and the longest
// time the loop was away meanwhile.
struct Watched
{
    double ms = 0;
    double worstGapMs = 0;
};

// Calls `start`, then turns the event loop until `finished` says the work
// is over (at once for work done in `start` itself).
Watched watchLoop(const std::function<void()> &start, const std::function<bool()> &finished);

// Runs the window's job at the timers' own pace and watches it: every tick
// of the five step timers and every end of the items they had done on the
// run's thread is timed, and a 10 ms watchdog timer notes how long the event
// loop was away between two of its turns.
class RunProbe : public QObject
{
public:
    explicit RunProbe(MainWindow *window);

    // Starts the run as the run button does and returns when it ended.
    RunFigures run();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Span
    {
        qint64 from;
        qint64 to;
    };

    void watchdog();
    // The step the window's run is at; 0 with no run.
    int stepOfRun() const;

    MainWindow *m_window;
    RunDriver *m_driver;
    QObject *m_runThread; // tells the driver of the items it did
    QTimer *m_stepTimer;
    QElapsedTimer m_clock;
    QTimer m_watchdog;
    QEventLoop *m_loop = nullptr;
    qint64 m_lastTurn = 0;
    std::vector<Span> m_gaps;
    std::vector<Span> m_closings; // events in which a step ended
    RunFigures m_figures;
    qint64 m_renameFrom = -1;
    qint64 m_renameTo = -1;
};

} // namespace bench
