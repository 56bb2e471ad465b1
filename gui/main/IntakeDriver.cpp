#include "gui/main/IntakeDriver.h"

#include "core/job/IntakeReading.h"

#include <QTimer>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// A folder read faster than this appears at once, with no reading state
// flashing up; a slower one says so, and how far it has got every so often.
constexpr auto noticeableAfter = 150ms;
constexpr auto progressEvery = 100ms;

} // namespace

IntakeDriver::IntakeDriver(QObject *parent) : QObject(parent), m_progressTimer(new QTimer(this))
{
    connect(m_progressTimer, &QTimer::timeout, this, [this] {
        m_progressTimer->setInterval(progressEvery);
        emit progressed(m_reading->entriesRead());
    });
}

IntakeDriver::~IntakeDriver()
{
    // A read told to stop ends after the entry it is reading; m_reader
    // waits for it.
    if (m_reading)
        m_reading->stop();
}

void IntakeDriver::start(const QString &folder, NameComparison comparison)
{
    Q_ASSERT(!m_reading);
    // The thread shares only the reading and the intake with us, so that
    // neither is gone while it still works on them.
    auto reading = std::make_shared<IntakeReading>();
    auto intake = std::make_shared<FolderIntake>();
    m_reading = reading;
    m_progressTimer->start(noticeableAfter);
    m_reader.start([folder, comparison, reading, intake] { *intake = reading->read(folder, comparison); }, this, [this, folder, intake] {
        m_progressTimer->stop();
        m_reading.reset();
        emit finished(folder, *intake);
    });
}
