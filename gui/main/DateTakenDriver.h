#pragma once

#include "core/job/DatesTaken.h"
#include "core/platform/WorkAside.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

// Reads the dates a listing's photos were taken on two threads of their
// own once the list is on show, hands them over as they come, and runs
// what waits for them once they are all in.
class DateTakenDriver : public QObject
{
    Q_OBJECT
public:
    explicit DateTakenDriver(QObject *parent = nullptr);
    // Stops a reading under way and waits for it.
    ~DateTakenDriver() override;

    // Starts reading the dates of `rows`, listed from `folder` (`folderId`);
    // a reading under way is stopped first.
    void start(std::shared_ptr<const std::vector<SourceRow>> rows, const QString &folder, FileId folderId);
    // Stops the reading under way: no more of its dates come, and what
    // waited for them is dropped (the rows they were for are going).
    void stop();
    bool isReading() const { return m_reading != nullptr; }
    // Has `then` done once every date is in: at once when none is being read.
    void whenRead(std::function<void()> then);
    qsizetype filesRead() const;
    qsizetype fileCount() const;

signals:
    // Dates read since the last time, about every 100 ms.
    void datesRead(const std::vector<DateTaken> &dates);
    // How far the reading has got, as often.
    void progressed(qsizetype filesRead, qsizetype fileCount);
    // Every date is in; what waited for them runs right after.
    void finished();

private:
    void handOver();
    void readerDone();

    std::shared_ptr<DateTakenReading> m_reading;
    QTimer *m_handOverTimer;
    std::array<WorkAside, 2> m_readers;
    int m_readersLeft = 0;
    std::vector<std::function<void()>> m_waiting;
};
