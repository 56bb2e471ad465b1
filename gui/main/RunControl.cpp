// Starting, locking, stepping, completing and resetting a run.

#include "gui/main/MainWindow.h"

#include "gui/main/DisplayBar.h"
#include "gui/main/RunStatusPane.h"

#include "gui/main/SettingsPanel.h"

#include "gui/app/App.h"
#include "gui/app/MenuBar.h"
#include "core/prefs/PrefValue.h"
#include "gui/widgets/DropZone.h"
#include "gui/models/SourceListModel.h"
#include "gui/platform/Desktop.h"
#include "core/platform/FileSystem.h"
#include "core/platform/NumberFormat.h"
#include "core/platform/OpenFolder.h"
#include "core/run/NewName.h"
#include "gui/widgets/StepIndicator.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/SpinningWheel.h"
#include "gui/models/DirTreeModel.h"
#include "gui/widgets/DirViewList.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

int periodFor(int timerSpeed)
{
    switch (timerSpeed) {
    case SlowSpeed:
        return 200;
    case StandardSpeed:
        return 100;
    default:
        // As fast as the timer goes.
        return 0;
    }
}

int percent(int done, int last)
{
    return last > 0 ? static_cast<int>(std::floor(static_cast<double>(done) / last * 100.0)) : 100;
}

} // namespace

// Opens the folder taken in for a run; when the path no longer leads to
// that folder, says so and gives a closed folder.
OpenFolder MainWindow::openTakenInFolder()
{
    FileResult opened;
    OpenFolder folder = OpenFolder::open(folderPath, opened);
    if (opened.ok && folder.id() == m_takenInFolder)
        return folder;
    desktop().beep();
    desktop().caution(this, QStringLiteral("読み込んだフォルダが見つかりません。"),
                      folderPath + QLatin1Char('\n')
                          + (opened.ok ? QStringLiteral("読み込んだ後に別のフォルダに置き換えられています。") : opened.reason)
                          + QStringLiteral("\nフォルダを読み込み直してください。何も変更していません。"),
                      QString());
    return OpenFolder();
}

void MainWindow::startRun()
{
    App *a = app();
    // The run works on the folder that was taken in, or on none at all.
    OpenFolder folder = openTakenInFolder();
    if (!folder.isOpen())
        return;
    if (m_beforeRows->rowCount() > 0 && a->showDialogs) {
        desktop().beep();
        if (!desktop().confirm(this, QStringLiteral("変更仕分処理を実行してもよいですか？"),
                               QStringLiteral("一度変更したファイル名やディレクトリを元に戻す事はできません。"),
                               QStringLiteral("実行する")))
            return;
    }
    // The list never shows the table of a run that is gone.
    if (m_run)
        resultList->clearRows();
    // The run works in the folder it opened, whatever happens to its path.
    m_run = std::make_unique<RunEngine>(m_beforeRows->rows(), m_settings->settings(), std::move(folder));
    m_run->setBeforeItem(beforeRunItem);
    // The counters tell of this run only, not of the one before.
    m_runStatus->setCount(RunStatusPane::Counter::FoldersMade, QStringLiteral("0"));
    m_runStatus->setCount(RunStatusPane::Counter::Deleted, QStringLiteral("0"));
    m_pendingPercent = -1;
    m_pendingStatus.clear();

    const int period = periodFor(a->runSpeed);
    m_asFastAsPossible = period == 0;
    setLocked(true);
    for (QTimer *timer : stepTimers())
        timer->setInterval(period);
    m_runStatus->setDropState(RunStatusPane::DropState::Running);
    m_runStatus->setStatusColour(QColor(0, 200, 0));
    m_runStatus->showBusy();
    m_runStatus->setStep(1);
    m_shownAt.start();
    collectTimer.start();
}

void MainWindow::setLocked(bool locked)
{
    m_locked = locked;
    const bool on = !locked;
    m_runStatus->setTakingIn(on);
    if (!on)
        m_runStatus->setRunEnabled(false);
    m_runStatus->setResetEnabled(on);
    m_settings->setLocked(locked);
    m_displayBar->setEnabled(on);
    if (!on)
        m_menu->runAction->setEnabled(false);
    for (QAction *item : {m_menu->openAction, m_menu->resetAction, m_menu->aboutAction, m_menu->preferencesAction,
                          m_menu->homePageAction, m_menu->userGuideAction})
        item->setEnabled(on);
}

void MainWindow::showProgress(int value, const QString &status)
{
    m_pendingPercent = value;
    m_pendingStatus = status;
    // Repainting the bar on every tick would cost more than the tick's work.
    if (m_shownAt.elapsed() >= 50)
        flushProgress();
}

void MainWindow::flushProgress()
{
    m_shownAt.restart();
    const auto [first, last] = m_run->takeRenamedRows();
    if (first >= 0)
        resultList->rows()->resultsChanged(first, last);
    if (m_pendingPercent < 0)
        return;
    m_runStatus->showPercent(m_pendingPercent);
    m_runStatus->setStatus(m_pendingStatus);
    m_pendingPercent = -1;
}

std::array<QTimer *, 5> MainWindow::stepTimers()
{
    return {&collectTimer, &renameTimer, &makeFoldersTimer, &moveTimer, &completeTimer};
}

QTimer &MainWindow::timerOf(RunStep step)
{
    return *stepTimers()[static_cast<size_t>(step) - 1];
}

void MainWindow::pauseRun()
{
    for (QTimer *timer : stepTimers()) {
        if (timer->isActive()) {
            timer->stop();
            m_pausedStep = timer;
        }
    }
}

void MainWindow::resumeRun()
{
    if (m_pausedStep)
        m_pausedStep->start();
    m_pausedStep = nullptr;
}

int MainWindow::runPosition() const
{
    return m_run ? m_run->position() : 0;
}

void MainWindow::runTick()
{
    const RunStep step = m_run->step();
    if (step == RunStep::Complete) {
        complete();
        return;
    }
    // As fast as possible: items until about 8 ms have passed, then the
    // window has its turn; slower speeds do one item per tick.
    if (m_asFastAsPossible)
        m_run->doItemsFor(std::chrono::milliseconds(8));
    else
        m_run->doItem();
    m_beforeRows->markDeleted(m_run->takeDeletedRows());
    if (m_run->step() != step) {
        closeStep(step);
        return;
    }
    showProgress(percent(m_run->position(), m_run->lastItem()), statusOf(step));
}

QString MainWindow::statusOf(RunStep step) const
{
    switch (step) {
    case RunStep::Collect:
        return m_run->settings().deleteOn ? QStringLiteral("ステータス：ファイル情報を収集し、該当ファイルを削除中です...")
                                          : QStringLiteral("ステータス：ファイル情報を収集しています...");
    case RunStep::Rename:
        return QStringLiteral("ステータス：ファイル名を変更しています...");
    case RunStep::MakeFolders:
        return QStringLiteral("ステータス：フォルダを作成しています...");
    case RunStep::MoveIntoFolders:
        return QStringLiteral("ステータス：ファイルを移動しています...");
    case RunStep::Complete:
        break;
    }
    return {};
}

void MainWindow::closeStep(RunStep step)
{
    flushProgress();
    if (step == RunStep::Collect) {
        m_runStatus->setRunEnabled(false);
        // Written only when something was deleted.
        if (m_run->deletedCount() > 0)
            m_runStatus->setCount(RunStatusPane::Counter::Deleted, QString::number(m_run->deletedCount()));
        resultList->rows()->showResults(&m_run->results());
    }
    if (step == RunStep::MoveIntoFolders)
        m_runStatus->setCount(RunStatusPane::Counter::FoldersMade, countText(m_run->readyFolderCount()));
    const RunStep next = m_run->step();
    QTimer &to = timerOf(next);
    to.start();
    m_runStatus->setStep(static_cast<int>(next));
    timerOf(step).stop();
}

void MainWindow::renamePerFolder()
{
    m_runStatus->setStatus(QStringLiteral("ステータス：ファイル名を再変更しています..."));
    m_runStatus->paintStatusNow();
    m_run->renamePerFolder();
    const int rows = static_cast<int>(m_run->results().size());
    if (rows > 0)
        resultList->rows()->resultsChanged(0, rows - 1);
    m_runStatus->setStatus(QStringLiteral("ステータス：完了"));
}

void MainWindow::complete()
{
    // Stopped first: the dialogs below wait for the user in an event loop
    // of their own, where the timer would complete the run again.
    completeTimer.stop();
    App *a = app();
    const int rows = static_cast<int>(m_run->results().size());
    m_runStatus->setCount(RunStatusPane::Counter::Renamed, countText(m_run->renamedCount()));
    desktop().beep();
    takenFolder = fs::lookUp(folderPath).ok ? folderPath : QString();
    const std::vector<Failure> &failures = m_run->failures();
    if (!takenFolder.isEmpty() && rows > 0) {
        if (a->openFolderAfterRun)
            desktop().openUrl(QUrl::fromLocalFile(folderPath));
        else if (a->showDialogs && failures.empty())
            desktop().caution(this, QStringLiteral("変更仕分処理が終了しました。"),
                              QStringLiteral("フォルダを開き確認してください。"), QString());
    }
    if (!takenFolder.isEmpty() && rows > 0 && !a->openFolderAfterRun) {
        resultList->setFocus();
        resultList->setCurrentIndex(resultList->rows()->index(0, 0));
    }
    m_runStatus->setStep(0);
    m_runStatus->setDropState(RunStatusPane::DropState::FolderTaken);
    m_runStatus->hideProgress();
    m_runStatus->setStatus(QStringLiteral("ステータス：完了"));
    m_runStatus->setStatusColour(look::black);
    setLocked(false);
    if (m_run->settings().makeFolders && m_run->settings().order == FolderOrder::NumberPerFolder)
        renamePerFolder();
    // A failure is never passed over in silence, whatever the preferences say.
    if (!failures.empty()) {
        QStringList lines;
        for (const Failure &failure : failures)
            lines << failure.name + QStringLiteral("：") + failure.reason;
        desktop().caution(this, QStringLiteral("処理できなかった項目があります。"),
                          QStringLiteral("失敗した項目：%1 件").arg(failures.size()), lines.join(QLatin1Char('\n')));
    }
    resultList->scanDir(takenFolder);
}

void MainWindow::resetJob()
{
    if (app()->showDialogs) {
        desktop().beep();
        if (!desktop().confirm(this, QStringLiteral("リセットを実行してもよいですか？"),
                               QStringLiteral("全リスト及びメニュー設定項目がリセットされます。"),
                               QStringLiteral("リセットする")))
            return;
    }
    takenFolder.clear();
    m_runStatus->setStatus(QStringLiteral("ステータス：停止"));
    m_runStatus->setStatusColour(look::black);
    m_beforeRows->clear();
    resultList->clearRows();
    m_run.reset();
    m_runStatus->setRunEnabled(false);
    for (QAction *item : {m_menu->exportAction, m_menu->runAction, m_menu->resetAction})
        item->setEnabled(false);
    m_displayBar->reset();
    m_settings->reset();
    m_runStatus->setCount(RunStatusPane::Counter::Listed, QStringLiteral("0"));
    m_runStatus->setCount(RunStatusPane::Counter::Renamed, QStringLiteral("0"));
    m_runStatus->setCount(RunStatusPane::Counter::FoldersMade, QStringLiteral("0"));
    m_runStatus->setCount(RunStatusPane::Counter::Deleted, QStringLiteral("0"));
    m_runStatus->setStep(0);
    m_runStatus->setDropState(RunStatusPane::DropState::Idle);
}
