#include "gui/main/DateTakenDriver.h"

#include <QTimer>

#include <chrono>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

using namespace std::chrono_literals;

DateTakenDriver::DateTakenDriver(QObject *parent) : QObject(parent), m_handOverTimer(new QTimer(this))
{
    m_handOverTimer->setInterval(100ms);
    connect(m_handOverTimer, &QTimer::timeout, this, &DateTakenDriver::handOver);
}

DateTakenDriver::~DateTakenDriver()
{
    // The readers stop after the file in hand; m_readers wait for them.
    if (m_reading)
        m_reading->stop();
}

void DateTakenDriver::start(std::shared_ptr<const std::vector<SourceRow>> rows, const QString &folder, FileId folderId)
{
    stop();
    // The threads share only the reading with us, so that it is not gone
    // while they still work on it.
    auto reading = std::make_shared<DateTakenReading>(std::move(rows), folder, folderId);
    m_reading = reading;
    m_readersLeft = static_cast<int>(m_readers.size());
    for (WorkAside &reader : m_readers)
        reader.start(
            [reading] {
                // The dates come after the list: the window, painting it, goes first.
                setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
                reading->read();
            },
            this, [this] { readerDone(); });
    m_handOverTimer->start();
}

void DateTakenDriver::stop()
{
    if (!m_reading)
        return;
    m_reading->stop();
    for (WorkAside &reader : m_readers) {
        reader.cancel();
        reader.wait();
    }
    m_reading.reset();
    m_handOverTimer->stop();
    m_waiting.clear();
}

void DateTakenDriver::whenRead(std::function<void()> then)
{
    if (!m_reading) {
        then();
        return;
    }
    m_waiting.push_back(std::move(then));
}

qsizetype DateTakenDriver::filesRead() const
{
    return m_reading ? m_reading->filesRead() : 0;
}

qsizetype DateTakenDriver::fileCount() const
{
    return m_reading ? m_reading->fileCount() : 0;
}

void DateTakenDriver::handOver()
{
    std::vector<DateTaken> dates = m_reading->takeRead();
    if (!dates.empty())
        emit datesRead(dates);
    emit progressed(m_reading->filesRead(), m_reading->fileCount());
}

void DateTakenDriver::readerDone()
{
    if (--m_readersLeft > 0)
        return;
    m_handOverTimer->stop();
    handOver();
    m_reading.reset();
    emit finished();
    for (const std::function<void()> &then : std::exchange(m_waiting, {}))
        then();
}
