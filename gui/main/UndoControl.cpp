// Undoing runs: the newest run not undone yet, from the menu, or the run
// cut short that start-up finds.

#include "gui/main/MainWindow.h"

#include "gui/main/RunStatusPane.h"
#include "gui/main/UndoDriver.h"

#include "gui/app/App.h"
#include "gui/app/MenuBar.h"
#include "gui/platform/Desktop.h"
#include "gui/widgets/Look.h"

#include <QAction>

namespace {

QString startedText(const RecordedRun &run)
{
    return run.started.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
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

// Says why the run of the journal `journalPath`, on `folder`, cannot be
// undone, and offers to set it aside, so that undo goes to the run before
// (its folder may be gone for good).
void refuseUndo(QWidget *parent, const QString &journalPath, const QString &folder, const QString &reason)
{
    desktop().beep();
    if (!desktop().ask(parent, QStringLiteral("変更仕分処理を元に戻せません。"),
                       folder + QLatin1Char('\n') + reason
                           + QStringLiteral("\n何も変更していません。「対象から外す」を選ぶと、次はその前の処理を元に戻します。"),
                       QStringLiteral("対象から外す"), QStringLiteral("キャンセル")))
        return;
    const FileResult closed = RunJournal::closeForUndo(journalPath, UndoMark::SetAside);
    if (!closed.ok)
        desktop().caution(parent, QStringLiteral("処理の記録に書き込めません。"),
                          journalPath + QLatin1Char('\n') + closed.reason, QString());
}

} // namespace

void MainWindow::undoLastRun()
{
    const std::optional<RecordedRun> latest = latestRunToUndo(journalFolder());
    if (m_locked || intakeInProgress() || !latest) {
        refreshUndoAction();
        return;
    }
    if (app()->showDialogs) {
        desktop().beep();
        if (!desktop().confirm(this, QStringLiteral("変更仕分処理を元に戻してもよいですか？"),
                               QStringLiteral("%1 に %2 で行った変更を、後のものから順に元に戻します。")
                                   .arg(startedText(*latest), latest->folderPath),
                               QStringLiteral("元に戻す")))
            return;
    }
    RecordedRun run;
    const FileResult read = readJournal(latest->journalPath, JournalDetail::Changes, run);
    if (read.ok)
        undoRun(std::move(run));
    else
        refuseUndo(this, latest->journalPath, latest->folderPath, read.reason);
    refreshUndoAction();
}

void MainWindow::offerUndoOfInterruptedRun()
{
    const std::optional<RecordedRun> cut = interruptedRun(journalFolder());
    RecordedRun run;
    if (m_locked || intakeInProgress() || !cut || !readJournal(cut->journalPath, JournalDetail::Changes, run).ok)
        return;
    desktop().beep();
    const QString progress = QStringLiteral("%1 に始めた処理が「%2」の途中で止まっています（変更 %3 件）。")
                                 .arg(startedText(run), whereItStopped(run))
                                 .arg(run.changes.size());
    if (desktop().ask(this, QStringLiteral("前回の変更仕分処理は完了していません。"),
                      run.folderPath + QLatin1Char('\n') + progress
                          + QStringLiteral("\n元に戻すと、記録された変更を後のものから順に取り消します。"),
                      QStringLiteral("元に戻す"), QStringLiteral("そのまま")))
        undoRun(std::move(run));
}

void MainWindow::undoRun(RecordedRun run)
{
    const QString journalPath = run.journalPath;
    const QString folder = run.folderPath;
    FileResult opened;
    std::unique_ptr<RunUndo> undo = RunUndo::open(std::move(run), opened);
    if (!undo) {
        refuseUndo(this, journalPath, folder, opened.reason);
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
}

void MainWindow::finishUndo()
{
    const RunUndo &undo = *m_undoDriver->undo();
    std::vector<Failure> failures = undo.failures();
    // Marked even when some entries stayed, so that undoing again goes to
    // the run before; what stayed is reported now.
    const FileResult marked = undo.markUndone();
    if (!marked.ok)
        failures.push_back({undo.run().journalPath,
                            QStringLiteral("元に戻したことを記録できません（%1）").arg(marked.reason)});
    m_runStatus->hideProgress();
    m_runStatus->setDropState(RunStatusPane::DropState::FolderTaken);
    m_runStatus->setStatus(QStringLiteral("ステータス：元に戻しました"));
    m_runStatus->setStatusColour(look::black);
    setLocked(false);
    showFailures(failures);
    // The lists show what is on disk now.
    takeIn(undo.run().folderPath);
}

void MainWindow::refreshUndoAction()
{
    m_menu->undoRunAction->setEnabled(!m_locked && !intakeInProgress()
                                      && latestRunToUndo(journalFolder()).has_value());
}
