// Starting, locking, stepping, completing and resetting a run.

#include "gui/main/MainWindow.h"

#include "gui/main/DisplayBar.h"
#include "gui/main/RunDriver.h"
#include "gui/main/RunStatusPane.h"
#include "gui/main/UndoDriver.h"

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
#include "gui/widgets/ResultList.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The journals of the last runs kept, the newest first.
constexpr int keptJournals = 20;

} // namespace

// Opens the folder taken in for a run; when the path no longer leads to
// that folder, says so and gives a closed folder.
OpenFolder MainWindow::openTakenInFolder()
{
    FileResult opened;
    OpenFolder folder = OpenFolder::open(m_folderPath, opened);
    if (opened.ok && folder.id() == m_takenInFolder)
        return folder;
    desktop().beep();
    desktop().caution(this, QStringLiteral("読み込んだフォルダが見つかりません。"),
                      m_folderPath + QLatin1Char('\n')
                          + (opened.ok ? QStringLiteral("読み込んだ後に別のフォルダに置き換えられています。") : opened.reason)
                          + QStringLiteral("\nフォルダを読み込み直してください。何も変更していません。"),
                      QString());
    return OpenFolder();
}

void MainWindow::startRun()
{
    // The list a run would work on is about to be replaced.
    if (intakeInProgress())
        return;
    // A run that deletes or groups by date works on the dates photos were taken.
    if (m_settings->settings().readsCreationDates() && readingDatesTaken()) {
        afterDatesTaken([this] { startRun(); });
        return;
    }
    App *a = app();
    // The run works on the folder that was taken in, or on none at all.
    OpenFolder folder = openTakenInFolder();
    if (!folder.isOpen())
        return;
    // One caution up front, not one failure an entry.
    if (const FileResult writable = folder.checkWritable(); !writable.ok) {
        desktop().beep();
        desktop().caution(this, QStringLiteral("フォルダに書き込めません。"),
                          m_folderPath + QLatin1Char('\n') + writable.reason + QStringLiteral("\n何も変更していません。"),
                          QString());
        return;
    }
    if (m_sourceRows->rowCount() > 0 && a->showDialogs) {
        desktop().beep();
        if (!desktop().confirm(this, QStringLiteral("変更仕分処理を実行してもよいですか？"),
                               QStringLiteral("実行した後でも「変更仕分処理を元に戻す」（Ctrl+U）で元に戻せます。"),
                               QStringLiteral("実行する")))
            return;
    }
    // Nothing changes before the run's journal can record it. It names the
    // folder as the user does, without the "/" the path label ends with.
    QString folderPath = m_folderPath;
    while (folderPath.size() > 1 && folderPath.endsWith(QLatin1Char('/')))
        folderPath.chop(1);
    FileResult journaled;
    RunJournal journal = RunJournal::start(journalFolder(), folderPath, folder.identity(), keptJournals, journaled);
    if (!journaled.ok) {
        desktop().beep();
        desktop().caution(this, QStringLiteral("処理の記録を作れません。"),
                          journalFolder() + QLatin1Char('\n') + journaled.reason
                              + QStringLiteral("\n何も変更していません。"),
                          QString());
        return;
    }
    // The list never shows the table of a run that is gone.
    if (m_runDriver->run())
        m_resultList->clearRows();
    // The counters tell of this run only, not of the one before.
    m_runStatus->setCount(RunStatusPane::Counter::FoldersMade, QStringLiteral("0"));
    m_runStatus->setCount(RunStatusPane::Counter::Deleted, QStringLiteral("0"));
    setLocked(true);
    m_runStatus->setDropState(RunStatusPane::DropState::Running);
    m_runStatus->setStatusColour(QColor(0, 200, 0));
    m_runStatus->showBusy();
    m_runStatus->setStep(static_cast<int>(RunStep::Collect));
    // The run holds on to the rows in their order.
    m_sourceRows->finishSorting();
    // The run works in the folder it opened, whatever happens to its path.
    std::shared_ptr<const SourceListModel::Rows> rows = m_sourceRows->sharedRows();
    auto run = std::make_unique<RunEngine>(*rows, m_settings->settings(), std::move(folder), std::move(journal));
    m_runDriver->start(std::move(run), std::move(rows), a->runSpeed);
    emit runStarted();
}

void MainWindow::wireRun()
{
    connect(m_runDriver, &RunDriver::rowsDeleted, m_sourceRows, &SourceListModel::markDeleted);
    connect(m_runDriver, &RunDriver::resultsRenamed, m_resultList, &ResultList::resultsRenamed);
    connect(m_runDriver, &RunDriver::progressed, this, [this](RunStep step, int percent) {
        m_runStatus->showPercent(percent);
        m_runStatus->setStatus(statusOf(step));
    });
    connect(m_runDriver, &RunDriver::stepEnded, this, &MainWindow::showStepEnded);
    connect(m_runDriver, &RunDriver::completed, this, &MainWindow::complete);
    connect(m_runDriver, &RunDriver::perFolderRenamed, this, &MainWindow::showPerFolderRenamed);
    connect(m_undoDriver, &UndoDriver::progressed, m_runStatus, &RunStatusPane::showPercent);
    connect(m_undoDriver, &UndoDriver::checked, this, &MainWindow::journalChecked);
    connect(m_undoDriver, &UndoDriver::finished, this, &MainWindow::finishUndo);
    // The tree has taken the result table's place: the run lets it go.
    connect(m_resultList, &ResultList::treeShown, this, [this] {
        if (m_runDriver->run() && m_runDriver->run()->step() == RunStep::Complete)
            m_runDriver->run()->releaseResults();
    });
}

void MainWindow::setLocked(bool locked)
{
    m_locked = locked;
    lockControls(locked);
}

void MainWindow::lockControls(bool locked)
{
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
    refreshUndoAction();
}

bool MainWindow::runInProgress() const
{
    return m_locked;
}

void MainWindow::pauseRun()
{
    m_runDriver->pause();
    m_undoDriver->pause();
}

void MainWindow::resumeRun()
{
    m_runDriver->resume();
    m_undoDriver->resume();
}

QString MainWindow::statusOf(RunStep step) const
{
    switch (step) {
    case RunStep::Collect:
        return m_runDriver->run()->settings().deleteOn ? QStringLiteral("ステータス：ファイル情報を収集し、該当ファイルを削除中です...")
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

void MainWindow::showStepEnded(RunStep step)
{
    const RunEngine &run = *m_runDriver->run();
    if (step == RunStep::Collect) {
        m_runStatus->setRunEnabled(false);
        // Written only when something was deleted.
        if (run.deletedCount() > 0)
            m_runStatus->setCount(RunStatusPane::Counter::Deleted, QString::number(run.deletedCount()));
        m_resultList->showRunTable(&run);
    }
    if (step == RunStep::MoveIntoFolders)
        m_runStatus->setCount(RunStatusPane::Counter::FoldersMade, countText(run.readyFolderCount()));
    m_runStatus->setStep(static_cast<int>(run.step()));
}

void MainWindow::showPerFolderRenamed()
{
    m_runStatus->setStatus(QStringLiteral("ステータス：完了"));
    finishRun();
}

void MainWindow::complete()
{
    App *a = app();
    RunEngine &run = *m_runDriver->run();
    const int rows = static_cast<int>(run.results().size());
    m_runStatus->setCount(RunStatusPane::Counter::Renamed, countText(run.renamedCount()));
    desktop().beep();
    m_takenFolder = fs::lookUp(m_folderPath).ok ? m_folderPath : QString();
    const std::vector<Failure> &failures = run.failures();
    if (!m_takenFolder.isEmpty() && rows > 0) {
        if (a->openFolderAfterRun)
            desktop().showFolder(m_folderPath);
        else if (a->showDialogs && failures.empty())
            desktop().caution(this, QStringLiteral("変更仕分処理が終了しました。"),
                              QStringLiteral("フォルダを開き確認してください。"), QString());
    }
    if (!m_takenFolder.isEmpty() && rows > 0 && !a->openFolderAfterRun) {
        m_resultList->focusFirstRow();
    }
    m_runStatus->setStep(0);
    m_runStatus->setDropState(RunStatusPane::DropState::FolderTaken);
    m_runStatus->hideProgress();
    m_runStatus->setStatus(QStringLiteral("ステータス：完了"));
    m_runStatus->setStatusColour(look::black);
    if (run.settings().makeFolders && run.settings().order == FolderOrder::NumberPerFolder) {
        // In slices, the window still locked: the entries are numbered
        // again in each folder.
        m_runStatus->setStatus(QStringLiteral("ステータス：ファイル名を再変更しています..."));
        m_runDriver->renamePerFolder();
        return;
    }
    finishRun();
}

void MainWindow::finishRun()
{
    setLocked(false);
    showFailures(m_runDriver->run()->failures());
    m_resultList->scanDir(m_takenFolder);
}

void MainWindow::showFailures(const std::vector<Failure> &failures, const QString &counts)
{
    // A failure is never passed over in silence, whatever the preferences say.
    if (!failures.empty()) {
        QStringList lines;
        for (const Failure &failure : failures)
            lines << failure.name + QStringLiteral("：") + failure.reason;
        desktop().caution(this, QStringLiteral("処理できなかった項目があります。"),
                          counts.isEmpty()
                              ? QStringLiteral("失敗した項目：%1 件").arg(numberText(static_cast<std::int64_t>(failures.size())))
                              : counts,
                          lines.join(QLatin1Char('\n')));
    }
}

void MainWindow::resetJob()
{
    // The folder being read would fill the list again.
    if (intakeInProgress())
        return;
    if (app()->showDialogs) {
        desktop().beep();
        if (!desktop().confirm(this, QStringLiteral("リセットを実行してもよいですか？"),
                               QStringLiteral("全リスト及びメニュー設定項目がリセットされます。"),
                               QStringLiteral("リセットする")))
            return;
    }
    m_takenFolder.clear();
    m_runStatus->setStatus(QStringLiteral("ステータス：停止"));
    m_runStatus->setStatusColour(look::black);
    // The result table reads from the source rows: it goes first.
    m_resultList->clearRows();
    stopReadingDates();
    m_sourceRows->clear();
    m_runDriver->clear();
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
