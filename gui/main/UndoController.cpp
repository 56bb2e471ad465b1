/*
 * Takes a recorded run back in stages, each handing control to the next. An entry point looks the
 * run up in the journal folder, opens its journal and gives it to the driver. The driver's checked
 * signal leads to the questions still open and to the undoing, and its finished signal to the
 * record of the outcome and the report. The journal moves from stage to stage with one owner at a
 * time, so details needed later are copied out before it is handed on. A refusal before the
 * undoing starts ends in refuseUndo, followed by runToUndoChanged.
 */
#include "gui/main/UndoController.h"

#include "core/journal/JournalFiles.h"
#include "core/journal/UndoJournal.h"
#include "core/platform/NumberFormat.h"
#include "core/run/RunUndo.h"
#include "gui/app/App.h"
#include "gui/main/UndoDriver.h"
#include "gui/platform/Desktop.h"

#include <cerrno>
#include <utility>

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
    // The value counts the steps ended, so it also picks the one under way: with 0 the gathering
    // of file information is named, with 2 the making of folders. Values outside 0 to 3 get the
    // last step.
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
    // Success is silent; only a failure to write brings up a dialog, with the journal's path and
    // the reason.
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
    // These three errors can pass by themselves or by the user's doing, so the run stays the one
    // to undo. Any other error, 0 included, goes on to the question below.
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

// Puts a run that was found but cannot be read into the form refuseUndo takes. In use becomes
// EWOULDBLOCK, which gives the advice to wait; any other state becomes 0, which gives the offer to
// set the run aside.
FileResult reasonOf(const FoundRun &found)
{
    return {false, found.reason, found.state == FoundRun::State::InUse ? EWOULDBLOCK : 0};
}

} // namespace

// The driver is a child of this object and is deleted with it.
UndoController::UndoController(QWidget *window) : WorkController(window), m_driver(new UndoDriver(this))
{
    connect(m_driver, &UndoDriver::progressed, this, &UndoController::percentChanged);
    connect(m_driver, &UndoDriver::checked, this, &UndoController::journalChecked);
    connect(m_driver, &UndoDriver::finished, this, &UndoController::finishUndo);
}

bool UndoController::hasRunToUndo() const
{
    // Looked up at each call, nothing being kept here. A run whose journal cannot be read counts
    // too: undoLastRun then says why it is refused.
    return runToUndo(journalFolder()).has_value();
}

void UndoController::pause()
{
    m_driver->pause();
}

void UndoController::resume()
{
    m_driver->resume();
}

bool UndoController::isUndoing() const
{
    // Null while only a journal is checked, and null again once finishUndo has taken the undo
    // over, so this is already false when stopped is emitted.
    return m_driver->undo() != nullptr;
}

void UndoController::stop()
{
    m_driver->stop();
}

void UndoController::offerUndoOfStoppedRun(const QString &journalPath, const QString &done)
{
    // The newest run to undo may be an older one than the run just stopped. The paths are compared
    // so that the offer is never made for that other run.
    const std::optional<FoundRun> latest = runToUndo(journalFolder());
    // A run stopped before its first change has nothing to undo.
    if (!latest || !latest->isReadable() || latest->run.journalPath != journalPath)
        return;
    desktop().beep();
    // A yes here is the confirmation: the request goes on as FromMenu, for which journalChecked
    // asks nothing more.
    if (desktop().ask(m_window, QStringLiteral("変更仕分処理を中止しました。"),
                      done + QStringLiteral("\nそれまでに行った変更を元に戻しますか？"), QStringLiteral("元に戻す"),
                      QStringLiteral("そのまま")))
        checkJournal(latest->run, Request::FromMenu);
}

void UndoController::undoLastRun()
{
    const std::optional<FoundRun> latest = runToUndo(journalFolder());
    if (!latest) {
        emit runToUndoChanged();
        return;
    }
    if (!latest->isReadable()) {
        refuseUndo(m_window, latest->run, reasonOf(*latest));
        emit runToUndoChanged();
        return;
    }
    // Refers into `latest`, which lives until the end of this method and so outlasts the dialog.
    const RecordedRun &run = latest->run;
    if (app()->showDialogs) {
        desktop().beep();
        if (!desktop().confirm(m_window, QStringLiteral("変更仕分処理を元に戻してもよいですか？"),
                               QStringLiteral("%1 に %2 で行った変更を、後のものから順に元に戻します。")
                                   .arg(startedText(run), run.folderPath),
                               QStringLiteral("元に戻す")))
            return;
    }
    checkJournal(run, Request::FromMenu);
}

void UndoController::offerUndoOfInterruptedRun()
{
    const std::optional<FoundRun> cut = runCutShort(journalFolder());
    if (!cut)
        return;
    if (cut->isReadable()) {
        // Nothing is asked yet: the question waits for journalChecked, when the journal is known
        // to be whole and its changes are counted.
        checkJournal(cut->run, Request::CutShortAtStart);
        return;
    }
    desktop().beep();
    if (desktop().ask(m_window, QStringLiteral("前回の変更仕分処理の記録を読めません。"),
                      whichRun(cut->run) + QLatin1Char('\n') + cut->reason
                          + QStringLiteral("\n「対象から外す」を選ぶと、この処理は元に戻す対象から外れ、次はその前の処理を元に戻します。"),
                      QStringLiteral("対象から外す"), QStringLiteral("そのまま")))
        setAside(m_window, cut->run);
    emit runToUndoChanged();
}

void UndoController::checkJournal(const RecordedRun &run, Request request)
{
    FileResult opened;
    std::unique_ptr<UndoJournal> journal = UndoJournal::open(run.journalPath, opened);
    // Refused before journalCheckStarted is emitted, so that each start of a check is matched by
    // the journalCheckEnded of journalChecked.
    if (!journal) {
        refuseUndo(m_window, run, opened);
        emit runToUndoChanged();
        return;
    }
    // Kept in a member because the check ends later, through a signal that does not carry the
    // request. It has to be set before the driver starts.
    m_request = request;
    emit journalCheckStarted();
    m_driver->check(std::move(journal));
}

void UndoController::journalChecked()
{
    std::unique_ptr<UndoJournal> journal = m_driver->takeChecked();
    // Told before any dialog opens, so that the window is not left locked and busy behind a
    // question.
    emit journalCheckEnded();
    // A copy, as the journal is let go or moved away below while the run's details are still
    // needed.
    const RecordedRun run = journal->run();
    if (!journal->checked().ok) {
        const FileResult damaged = journal->checked();
        // Let go first, because refuseUndo may set aside the journal at this same path.
        journal.reset();
        refuseUndo(m_window, run, damaged);
        emit runToUndoChanged();
        return;
    }
    if (m_request == Request::CutShortAtStart) {
        desktop().beep();
        // The journal names the changes a run was about to make, some of
        // which it may not have made: at most that many were.
        const QString progress = QStringLiteral("%1 に始めた処理が「%2」の途中で止まっています（変更は最大 %3 件）。")
                                     .arg(startedText(run), whereItStopped(run))
                                     .arg(numberText(journal->changeCount()));
        // On a no, the journal is closed as it goes out of scope and no change is undone.
        if (!desktop().ask(m_window, QStringLiteral("前回の変更仕分処理は完了していません。"),
                           run.folderPath + QLatin1Char('\n') + progress
                               + QStringLiteral("\n元に戻すと、記録された変更を後のものから順に取り消します。"),
                           QStringLiteral("元に戻す"), QStringLiteral("そのまま")))
            return;
    }
    undoRun(std::move(journal));
}

void UndoController::undoRun(std::unique_ptr<UndoJournal> journal)
{
    // Copied before the journal is moved into RunUndo::open: on failure there is no undo to ask,
    // and the refusal still has to name the run.
    const RecordedRun run = journal->run();
    FileResult opened;
    std::unique_ptr<RunUndo> undo = RunUndo::open(std::move(journal), opened);
    if (!undo) {
        refuseUndo(m_window, run, opened);
        emit runToUndoChanged();
        return;
    }
    for (const RunStatusPane::Counter counter :
         {RunStatusPane::Counter::Renamed, RunStatusPane::Counter::FoldersMade, RunStatusPane::Counter::Deleted})
        emit countChanged(counter, QStringLiteral("0"));
    // Emitted only once the undo is open, so a refusal above owes the window no stopped or
    // finished. It comes before the driver starts, so it also precedes what finishUndo emits.
    emit started();
    emit statusChanged(QStringLiteral("ステータス：変更仕分処理を元に戻しています..."));
    m_driver->start(std::move(undo));
}

void UndoController::finishUndo()
{
    std::unique_ptr<RunUndo> undo = m_driver->takeFinished();
    std::vector<Failure> failures = undo->failures();
    const RunUndo::Outcome outcome = undo->outcome();
    // A failure to write the record joins the other failures and is reported even when everything
    // was restored; the outcome read above stays as it was.
    const FileResult recorded = undo->recordOutcome();
    if (!recorded.ok)
        failures.push_back({undo->run().journalPath,
                            QStringLiteral("元に戻したことを記録できません（%1）").arg(recorded.reason)});
    const RecordedRun run = undo->run();
    const int restored = undo->restoredCount();
    const int left = undo->leftCount();
    // The journal is let go before anything more is asked of it.
    undo.reset();
    emit stopped();
    switch (outcome) {
    case RunUndo::Outcome::Whole:
        emit statusChanged(QStringLiteral("ステータス：元に戻しました（%1 件）").arg(numberText(restored)));
        break;
    case RunUndo::Outcome::Part:
        // Both numbers go into one arg call: with 12 restored and 3 left, %1 becomes 12 and %2
        // becomes 3.
        emit statusChanged(QStringLiteral("ステータス：一部を元に戻しました（%1 件、残り %2 件）")
                               .arg(numberText(restored), numberText(left)));
        break;
    case RunUndo::Outcome::Nothing:
        emit statusChanged(QStringLiteral("ステータス：元に戻せませんでした（残り %1 件）").arg(numberText(left)));
        break;
    case RunUndo::Outcome::Stopped:
        emit statusChanged(QStringLiteral("ステータス：中止しました"));
        break;
    }
    // Comes before the dialogs below, so the window's controls are unlocked by the time the user
    // reads them.
    emit finished();
    // Shown in at most one of the three dialogs below. Failures come first, so an undoing that was
    // stopped and also had failures is told through reportFailures, without the hint on how to go
    // on.
    const QString counts = QStringLiteral("元に戻した項目：%1 件\nそのままの項目：%2 件").arg(numberText(restored), numberText(left));
    // As a run ends: a failure is never passed over, and without one the
    // preferences say whether to tell.
    if (!failures.empty())
        reportFailures(failures, counts);
    else if (app()->showDialogs && outcome == RunUndo::Outcome::Stopped)
        desktop().caution(m_window, QStringLiteral("元に戻す処理を中止しました。"),
                          counts + QStringLiteral("\n残りの変更は「変更仕分処理を元に戻す」（Ctrl+U）で元に戻せます。"), QString());
    else if (app()->showDialogs)
        desktop().caution(m_window, QStringLiteral("変更仕分処理を元に戻しました。"), counts, QString());
    // A run none of whose changes could be undone stays the one to undo,
    // unless the user sets it aside.
    if (outcome == RunUndo::Outcome::Nothing)
        refuseUndo(m_window, run, FileResult::failed(QStringLiteral("元に戻せた変更はありません")));
    // Last, after the dialogs are answered, and for every outcome, Stopped and Nothing included.
    // The path comes from the copy, the undo being gone by now.
    emit folderToTakeIn(run.folderPath);
}
