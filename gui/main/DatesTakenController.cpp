/*
 * Passes the dates a DateTakenDriver reads straight to the row model, and turns its progress into
 * status text while something waits. afterRead() opens the wait and queues the work; the end of
 * the reading or stop() closes it through endWait(). m_waiting keeps waitShown and waitEnded in
 * pairs.
 */
#include "gui/main/DatesTakenController.h"

#include "core/platform/NumberFormat.h"
#include "gui/app/App.h"
#include "gui/main/DateTakenDriver.h"
#include "gui/main/TakenFolder.h"
#include "gui/models/SourceListModel.h"

DatesTakenController::DatesTakenController(QObject *parent, SourceListModel *rows)
    : QObject(parent), m_rows(rows), m_driver(new DateTakenDriver(this))
{
    connect(m_driver, &DateTakenDriver::datesRead, m_rows, &SourceListModel::takeDatesTaken);
    connect(m_driver, &DateTakenDriver::progressed, this, [this] {
        if (m_waiting)
            emit waitShown(waitingStatus());
    });
    // The window is unlocked before what waited runs: a run locks it again.
    connect(m_driver, &DateTakenDriver::finished, this, [this] {
        endWait();
        emit allRead();
    });
}

void DatesTakenController::start(const TakenFolder &folder)
{
    if (app()->listPreferences.useDateTaken)
        m_driver->start(m_rows->sharedRows(), folder.path, folder.id);
}

void DatesTakenController::stop()
{
    // The driver drops the queued work first, so none of it can run once waitEnded has gone out.
    m_driver->stop();
    endWait();
}

bool DatesTakenController::isReading() const
{
    return m_driver->isReading();
}

void DatesTakenController::afterRead(std::function<void()> then)
{
    // Later callers join the open wait; with nothing being read, whenRead() runs `then` at once
    // and no wait is shown.
    if (m_driver->isReading() && !m_waiting) {
        m_waiting = true;
        emit waitShown(waitingStatus());
    }
    m_driver->whenRead(std::move(then));
}

QString DatesTakenController::waitingStatus() const
{
    return QStringLiteral("ステータス：撮影日時を読み込んでいます... %1 / %2 件")
        .arg(numberText(m_driver->filesRead()), numberText(m_driver->fileCount()));
}

void DatesTakenController::endWait()
{
    // The flag is cleared before the signal, and a reading nobody waited for emits nothing.
    if (std::exchange(m_waiting, false))
        emit waitEnded();
}
