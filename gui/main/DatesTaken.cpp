// The dates photos were taken: read once a folder is on show, so that they
// never slow its intake, and waited for by whatever reads creation dates.

#include "gui/main/MainWindow.h"

#include "gui/app/App.h"
#include "gui/app/MenuBar.h"
#include "gui/main/DateTakenDriver.h"
#include "gui/main/RunStatusPane.h"
#include "gui/models/SourceListModel.h"
#include "core/platform/NumberFormat.h"

#include <QAction>

namespace {

// The status line while something waits for the dates, with how far they have got.
const QString readingDatesStatus = QStringLiteral("ステータス：撮影日時を読み込んでいます... %1 / %2 件");

} // namespace

void MainWindow::wireDatesTaken()
{
    m_datesTaken = new DateTakenDriver(this);
    connect(m_datesTaken, &DateTakenDriver::datesRead, m_sourceRows, &SourceListModel::takeDatesTaken);
    connect(m_datesTaken, &DateTakenDriver::progressed, this, [this](qsizetype filesRead, qsizetype fileCount) {
        if (m_beforeDatesTaken)
            m_runStatus->showReading(readingDatesStatus.arg(numberText(filesRead), numberText(fileCount)));
    });
    // The window is unlocked before what waited runs: a run locks it again.
    connect(m_datesTaken, &DateTakenDriver::finished, this, [this] {
        endWaitingForDates();
        emit datesTakenRead();
    });
}

void MainWindow::readDatesTaken()
{
    if (app()->listPreferences.useDateTaken)
        m_datesTaken->start(m_sourceRows->sharedRows(), m_takenFolder, m_takenInFolder);
}

void MainWindow::stopReadingDates()
{
    m_datesTaken->stop();
    endWaitingForDates();
}

bool MainWindow::readingDatesTaken() const
{
    return m_datesTaken->isReading();
}

void MainWindow::afterDatesTaken(std::function<void()> then)
{
    if (m_datesTaken->isReading() && !m_beforeDatesTaken) {
        m_beforeDatesTaken = BeforeReading{m_menu->runAction->isEnabled(), m_menu->resetAction->isEnabled()};
        lockControls(true);
        m_runStatus->showReading(
            readingDatesStatus.arg(numberText(m_datesTaken->filesRead()), numberText(m_datesTaken->fileCount())));
    }
    m_datesTaken->whenRead(std::move(then));
}

void MainWindow::endWaitingForDates()
{
    if (!m_beforeDatesTaken)
        return;
    restoreControls(*m_beforeDatesTaken);
    m_runStatus->endReading();
    m_beforeDatesTaken.reset();
}

void MainWindow::listAgain()
{
    if (!m_takenFolder.isEmpty() && m_sourceRows->rowCount() > 0 && !m_locked && !intakeInProgress())
        takeIn(m_takenFolder);
}
