// Undoing runs: the newest run not undone yet, from the menu, or the run
// cut short that start-up finds. The run's journal is checked whole, aside,
// before anything is asked or undone.

#include "gui/main/MainWindow.h"

#include "gui/main/RunStatusPane.h"
#include "gui/main/UndoDriver.h"

#include "gui/app/App.h"
#include "gui/app/MenuBar.h"
#include "gui/platform/Desktop.h"
#include "gui/widgets/Look.h"
#include "core/platform/NumberFormat.h"

#include <QAction>

#include <cerrno>

namespace {

QString startedText(const RecordedRun &run)
{
    return run.started.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

// Which run this is, for a user: its folder and when it started, or, when
// its journal does not say, the journal.
QString whichRun(const RecordedRun &run)
{
    if (run.folderPath.isEmpty())
        return QStringLiteral("%1 に始めた処理（%2）").arg(startedText(run), run.journalPath);
    return run.folderPath + QStringLiteral("\n%1 に始めた処理").arg(startedText(run));
}

// Where a run cut short had got to: the step after the last one that ended.
QString whereItStopped(const RecordedRun &run)
{
    switch (run.lastStepEnded) {
    case 0:
        return QStringLiteral("ファイル情報の収集");
    case 1:
        return QStringLiteral("ファイル名の変更");
    case 2:
        return QStringLiteral("フォルダの作成");
    case 3:
        return QStringLiteral("ファイルの移動");
    default:
        return QStringLiteral("フォルダごとのファイル名の再変更");
    }
}

const QString cannotUndo = QStringLiteral("変更仕分処理を元に戻せません。");

void setAside(QWidget *parent, const RecordedRun &run)
{
    const FileResult closed = setJournalAside(run.journalPath);
    if (!closed.ok)
        desktop().caution(parent, QStringLiteral("処理の記録に書き込めません。"),
                          run.journalPath + QLatin1Char('\n') + closed.reason, QString());
}

// Says why `run` cannot be undone, and offers to set it aside, so that undo
// goes to the run before (its folder may be gone for good, its journal
// damaged). A run held elsewhere, or a folder that cannot be written to now
// (a card locked against writing), is only said to be.
void refuseUndo(QWidget *parent, const RecordedRun &run, const FileResult &why)
{
    desktop().beep();
    if (why.error == EWOULDBLOCK || why.error == EROFS || why.error == EACCES) {
        const QString later = why.error == EWOULDBLOCK ? QStringLiteral("処理が終わってから、もう一度元に戻してください。")
                                                       : QStringLiteral("書き込めるようにしてから、もう一度元に戻してください。");
        desktop().caution(parent, cannotUndo, whichRun(run) + QLatin1Char('\n') + why.reason + QLatin1Char('\n') + later,
                          QString());
        return;
    }
    if (desktop().ask(parent, cannotUndo,
                      whichRun(run) + QLatin1Char('\n') + why.reason
                          + QStringLiteral("\n何も変更していません。「対象から外す」を選ぶと、次はその前の処理を元に戻します。"),
                      QStringLiteral("対象から外す"), QStringLiteral("キャンセル")))
        setAside(parent, run);
}

FileResult reasonOf(const FoundRun &found)
{
    return {false, found.reason, found.state == FoundRun::State::InUse ? EWOULDBLOCK : 0};
}

} // namespace

void MainWindow::undoLastRun()
{
    const std::optional<FoundRun> latest = runToUndo(journalFolder());
    if (m_locked || intakeInProgress() || !latest) {
        refreshUndoAction();
        return;
    }
    if (!latest->isReadable()) {
        refuseUndo(this, latest->run, reasonOf(*latest));
        refreshUndoAction();
        return;
    }
    const RecordedRun &run = latest->run;
    if (app()->showDialogs) {
        desktop().beep();
        if (!desktop().confirm(this, QStringLiteral("変更仕分処理を元に戻してもよいですか？"),
                               QStringLiteral("%1 に %2 で行った変更を、後のものから順に元に戻します。")
                                   .arg(startedText(run), run.folderPath),
                               QStringLiteral("元に戻す")))
            return;
    }
    checkJournal(run, UndoRequest::FromMenu);
}

void MainWindow::offerUndoOfInterruptedRun()
{
    if (m_locked || intakeInProgress())
        return;
    const std::optional<FoundRun> cut = runCutShort(journalFolder());
    if (!cut)
        return;
    if (cut->isReadable()) {
        checkJournal(cut->run, UndoRequest::CutShortAtStart);
        return;
    }
    desktop().beep();
    if (desktop().ask(this, QStringLiteral("前回の変更仕分処理の記録を読めません。"),
                      whichRun(cut->run) + QLatin1Char('\n') + cut->reason
                          + QStringLiteral("\n「対象から外す」を選ぶと、この処理は元に戻す対象から外れ、次はその前の処理を元に戻します。"),
                      QStringLiteral("対象から外す"), QStringLiteral("そのまま")))
        setAside(this, cut->run);
    refreshUndoAction();
}

void MainWindow::checkJournal(const RecordedRun &run, UndoRequest request)
{
    FileResult opened;
    std::unique_ptr<UndoJournal> journal = UndoJournal::open(run.journalPath, opened);
    if (!journal) {
        refuseUndo(this, run, opened);
        refreshUndoAction();
        return;
    }
    m_undoRequest = request;
    m_beforeJournalCheck = BeforeReading{m_menu->runAction->isEnabled(), m_menu->resetAction->isEnabled()};
    setLocked(true);
    m_runStatus->showBusy();
    m_undoDriver->check(std::move(journal));
}

void MainWindow::journalChecked()
{
    std::unique_ptr<UndoJournal> journal = m_undoDriver->takeChecked();
    m_runStatus->hideProgress();
    m_locked = false;
    restoreControls(*std::exchange(m_beforeJournalCheck, std::nullopt));
    const RecordedRun run = journal->run();
    if (!journal->checked().ok) {
        const FileResult damaged = journal->checked();
        journal.reset();
        refuseUndo(this, run, damaged);
        refreshUndoAction();
        return;
    }
    if (m_undoRequest == UndoRequest::CutShortAtStart) {
        desktop().beep();
        const QString progress = QStringLiteral("%1 に始めた処理が「%2」の途中で止まっています（変更 %3 件）。")
                                     .arg(startedText(run), whereItStopped(run))
                                     .arg(numberText(journal->changeCount()));
        if (!desktop().ask(this, QStringLiteral("前回の変更仕分処理は完了していません。"),
                           run.folderPath + QLatin1Char('\n') + progress
                               + QStringLiteral("\n元に戻すと、記録された変更を後のものから順に取り消します。"),
                           QStringLiteral("元に戻す"), QStringLiteral("そのまま")))
            return;
    }
    undoRun(std::move(journal));
}

void MainWindow::undoRun(std::unique_ptr<UndoJournal> journal)
{
    const RecordedRun run = journal->run();
    FileResult opened;
    std::unique_ptr<RunUndo> undo = RunUndo::open(std::move(journal), opened);
    if (!undo) {
        refuseUndo(this, run, opened);
        refreshUndoAction();
        return;
    }
    for (const RunStatusPane::Counter counter :
         {RunStatusPane::Counter::Renamed, RunStatusPane::Counter::FoldersMade, RunStatusPane::Counter::Deleted})
        m_runStatus->setCount(counter, QStringLiteral("0"));
    setLocked(true);
    m_runStatus->setDropState(RunStatusPane::DropState::Running);
    m_runStatus->setStatusColour(QColor(0, 200, 0));
    m_runStatus->showBusy();
    m_runStatus->setStatus(QStringLiteral("ステータス：変更仕分処理を元に戻しています..."));
    m_undoDriver->start(std::move(undo));
    setStoppable(true);
}

void MainWindow::finishUndo()
{
    std::unique_ptr<RunUndo> undo = m_undoDriver->takeFinished();
    std::vector<Failure> failures = undo->failures();
    const RunUndo::Outcome outcome = undo->outcome();
    const FileResult recorded = undo->recordOutcome();
    if (!recorded.ok)
        failures.push_back({undo->run().journalPath,
                            QStringLiteral("元に戻したことを記録できません（%1）").arg(recorded.reason)});
    const RecordedRun run = undo->run();
    const int restored = undo->restoredCount();
    const int left = undo->leftCount();
    // The journal is let go before anything more is asked of it.
    undo.reset();
    m_runStatus->hideProgress();
    m_runStatus->setDropState(RunStatusPane::DropState::FolderTaken);
    switch (outcome) {
    case RunUndo::Outcome::Whole:
        m_runStatus->setStatus(QStringLiteral("ステータス：元に戻しました（%1 件）").arg(numberText(restored)));
        break;
    case RunUndo::Outcome::Part:
        m_runStatus->setStatus(QStringLiteral("ステータス：一部を元に戻しました（%1 件、残り %2 件）")
                                   .arg(numberText(restored), numberText(left)));
        break;
    case RunUndo::Outcome::Nothing:
        m_runStatus->setStatus(QStringLiteral("ステータス：元に戻せませんでした（残り %1 件）").arg(numberText(left)));
        break;
    case RunUndo::Outcome::Stopped:
        m_runStatus->setStatus(QStringLiteral("ステータス：中止しました"));
        break;
    }
    m_runStatus->setStatusColour(look::black);
    setStoppable(false);
    setLocked(false);
    const QString counts = QStringLiteral("元に戻した項目：%1 件\nそのままの項目：%2 件").arg(numberText(restored), numberText(left));
    // As a run ends: a failure is never passed over, and without one the
    // preferences say whether to tell.
    if (!failures.empty())
        showFailures(failures, counts);
    else if (app()->showDialogs && outcome == RunUndo::Outcome::Stopped)
        desktop().caution(this, QStringLiteral("元に戻す処理を中止しました。"),
                          counts + QStringLiteral("\n残りの変更は「変更仕分処理を元に戻す」（Ctrl+U）で元に戻せます。"), QString());
    else if (app()->showDialogs)
        desktop().caution(this, QStringLiteral("変更仕分処理を元に戻しました。"), counts, QString());
    // A run none of whose changes could be undone stays the one to undo,
    // unless the user sets it aside.
    if (outcome == RunUndo::Outcome::Nothing)
        refuseUndo(this, run, FileResult::failed(QStringLiteral("元に戻せた変更はありません")));
    // The lists show what is on disk now.
    takeIn(run.folderPath);
}

void MainWindow::refreshUndoAction()
{
    m_menu->undoRunAction->setEnabled(!m_locked && !intakeInProgress() && runToUndo(journalFolder()).has_value());
}
