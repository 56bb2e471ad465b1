/*
 * Turns a request to run into a chain of checks, a RunEngine handed to RunDriver, and signals that
 * tell the window what to show. start either returns with nothing changed or gives the driver a
 * run; from then on control comes back through the driver's signals wired in the constructor.
 * stepEnded follows the steps, and complete takes over at the end, sending a stopped run to
 * showStopped. Both endings go through finish, at once or after the per-folder renaming.
 * m_folderPath is set by start and read at the end to work out m_treeFolder.
 */
#include "gui/main/RunController.h"

#include "core/platform/FileSystem.h"
#include "core/platform/NumberFormat.h"
#include "core/platform/OpenFolder.h"
#include "gui/app/App.h"
#include "gui/main/RunDriver.h"
#include "gui/main/SettingsPanel.h"
#include "gui/main/TakenFolder.h"
#include "gui/models/SourceListModel.h"
#include "gui/platform/Desktop.h"

namespace {

// The journals of the last runs kept, the newest first.
constexpr int keptJournals = 20;

// What completion says of the rows a run limited to the rows chosen left out.
QString leftOutNote(int leftOut)
{
    // With nothing left out the note is empty, so the caller can append it unconditionally; with 3
    // it adds a line reading 対象外の項目：3 件.
    return leftOut > 0 ? QStringLiteral("\n対象外の項目：%1 件（変更していません）").arg(numberText(leftOut)) : QString();
}

} // namespace

RunController::RunController(QWidget *window, SourceListModel *sourceRows, const SettingsPanel *settings)
    : WorkController(window), m_sourceRows(sourceRows), m_settings(settings), m_driver(new RunDriver(this))
{
    connect(m_driver, &RunDriver::rowsDeleted, this, &RunController::rowsDeleted);
    connect(m_driver, &RunDriver::resultsRenamed, this, &RunController::resultsRenamed);
    connect(m_driver, &RunDriver::progressed, this, [this](RunStep step, int percent) {
        emit percentChanged(percent);
        emit statusChanged(statusOf(step));
    });
    connect(m_driver, &RunDriver::stepEnded, this, &RunController::stepEnded);
    connect(m_driver, &RunDriver::completed, this, &RunController::complete);
    // A stop can also arrive during the per-folder renaming, after complete has shown its results;
    // the stopped ending then replaces the finished one.
    connect(m_driver, &RunDriver::perFolderRenamed, this, [this] {
        if (m_driver->run()->wasStopped())
            return showStopped();
        emit statusChanged(QStringLiteral("ステータス：完了"));
        finish();
    });
}

OpenFolder RunController::openTakenInFolder(const TakenFolder &taken)
{
    const QString path = taken.shownPath();
    FileResult opened;
    OpenFolder folder = OpenFolder::open(path, opened);
    // Opening the path is not enough: another folder may have been put there since. The id tells
    // the two apart, and opened.ok then picks which reason the caution gives.
    if (opened.ok && folder.id() == taken.id)
        return folder;
    desktop().beep();
    desktop().caution(m_window, QStringLiteral("読み込んだフォルダが見つかりません。"),
                      path + QLatin1Char('\n')
                          + (opened.ok ? QStringLiteral("読み込んだ後に別のフォルダに置き換えられています。") : opened.reason)
                          + QStringLiteral("\nフォルダを読み込み直してください。何も変更していません。"),
                      QString());
    return OpenFolder();
}

void RunController::start(const TakenFolder &taken)
{
    App *a = app();
    // The run works on the folder that was taken in, or on none at all.
    OpenFolder folder = openTakenInFolder(taken);
    if (!folder.isOpen())
        return;
    // One caution up front, not one failure an entry.
    if (const FileResult writable = folder.checkWritable(); !writable.ok) {
        desktop().beep();
        desktop().caution(m_window, QStringLiteral("フォルダに書き込めません。"),
                          taken.shownPath() + QLatin1Char('\n') + writable.reason
                              + QStringLiteral("\n何も変更していません。"),
                          QString());
        return;
    }
    // An empty list is not asked about, and the run goes ahead with no rows.
    if (m_sourceRows->rowCount() > 0 && a->showDialogs) {
        desktop().beep();
        if (!desktop().confirm(m_window, QStringLiteral("変更仕分処理を実行してもよいですか？"),
                               QStringLiteral("実行した後でも「変更仕分処理を元に戻す」（Ctrl+U）で元に戻せます。"),
                               QStringLiteral("実行する")))
            return;
    }
    // Nothing changes before the run's journal can record it. It names the
    // folder as the user does, without the "/" the path label ends with.
    FileResult journaled;
    RunJournal journal =
        RunJournal::start(journalFolder(), taken.namedPath(), folder.identity(), keptJournals, journaled);
    if (!journaled.ok) {
        desktop().beep();
        desktop().caution(m_window, QStringLiteral("処理の記録を作れません。"),
                          journalFolder() + QLatin1Char('\n') + journaled.reason
                              + QStringLiteral("\n何も変更していません。"),
                          QString());
        return;
    }
    // Set only after the last early return, so a start that is refused leaves the paths of the
    // previous run as they were.
    m_folderPath = taken.shownPath();
    m_treeFolder.clear();
    // The counters tell of this run only, not of the one before.
    emit countChanged(RunStatusPane::Counter::FoldersMade, QStringLiteral("0"));
    emit countChanged(RunStatusPane::Counter::Deleted, QStringLiteral("0"));
    emit started();
    emit stepShown(static_cast<int>(RunStep::Collect));
    // The run holds on to the rows in their order.
    m_sourceRows->finishSorting();
    // The run works in the folder it opened, whatever happens to its path.
    std::shared_ptr<const SourceListModel::Rows> rows = m_sourceRows->sharedRows();
    // The engine reads the rows through the shared pointer's object, so the same pointer goes to
    // the driver, which keeps it as long as the run. settingsNow is asked after the sorting has
    // finished, so that the rows chosen match the order the run sees.
    auto run = std::make_unique<RunEngine>(*rows, settingsNow(), std::move(folder), std::move(journal));
    m_driver->start(std::move(run), std::move(rows), a->runSpeed);
}

// Works on a copy, so filling in the rows does not touch the panel's own settings.
RunSettings RunController::settingsNow() const
{
    RunSettings settings = m_settings->settings();
    settings.rows = m_sourceRows->rowsInRun();
    return settings;
}

// Needs a run in the driver, which uses it unchecked. The end is not shown here: it comes later
// through complete, or through perFolderRenamed if the last renaming was under way.
void RunController::stop()
{
    m_driver->stop();
}

// Afterwards the driver's run is null, so nothing that reads the run may be called until the next
// start.
void RunController::clear()
{
    m_driver->clear();
}

void RunController::pause()
{
    m_driver->pause();
}

void RunController::resume()
{
    m_driver->resume();
}

void RunController::resultsShownNoMore()
{
    // The run is null before the first start and after clear; one still short of Complete keeps
    // its table for the steps to come.
    if (m_driver->run() && m_driver->run()->step() == RunStep::Complete)
        m_driver->run()->releaseResults();
}

QString RunController::statusOf(RunStep step) const
{
    switch (step) {
    case RunStep::Collect:
        // Reads the settings the run was started with, not the panel's.
        return m_driver->run()->settings().deleteOn
                   ? QStringLiteral("ステータス：ファイル情報を収集し、該当ファイルを削除中です...")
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

// `step` is the one that ended, while run.step() is already the next: the counters go by the first
// and the lamps by the second.
void RunController::stepEnded(RunStep step)
{
    const RunEngine &run = *m_driver->run();
    if (step == RunStep::Collect) {
        // Written only when something was deleted.
        if (run.deletedCount() > 0)
            emit countChanged(RunStatusPane::Counter::Deleted, QString::number(run.deletedCount()));
        emit resultsReady(run.sharedResults(), m_driver->sourceRows());
    }
    if (step == RunStep::MoveIntoFolders)
        emit countChanged(RunStatusPane::Counter::FoldersMade, countText(run.readyFolderCount()));
    emit stepShown(static_cast<int>(run.step()));
}

void RunController::complete()
{
    App *a = app();
    const RunEngine &run = *m_driver->run();
    if (run.wasStopped())
        return showStopped();
    const bool hasRows = !run.results().empty();
    emit countChanged(RunStatusPane::Counter::Renamed, countText(run.renamedCount()));
    desktop().beep();
    // The run works on an open folder, so it can succeed although the path has gone. An empty
    // m_treeFolder then holds back opening the folder, the closing message and the focus.
    m_treeFolder = fs::lookUp(m_folderPath).ok ? m_folderPath : QString();
    if (!m_treeFolder.isEmpty() && hasRows) {
        // Opening the folder takes the place of the message. With failures there is no message
        // either, since finish reports them.
        if (a->openFolderAfterRun)
            desktop().showFolder(m_folderPath);
        else if (a->showDialogs && run.failures().empty())
            desktop().caution(m_window, QStringLiteral("変更仕分処理が終了しました。"),
                              QStringLiteral("フォルダを開き確認してください。") + leftOutNote(run.leftOutCount()),
                              QString());
    }
    emit completed(!m_treeFolder.isEmpty() && hasRows && !a->openFolderAfterRun);
    emit stepShown(0);
    emit stopped();
    emit statusChanged(QStringLiteral("ステータス：完了"));
    // finish has to wait for this second renaming, so it is left to the perFolderRenamed handler.
    if (run.settings().makeFolders && run.settings().order == FolderOrder::NumberPerFolder) {
        // In slices, the window still locked: the entries are numbered
        // again in each folder.
        emit statusChanged(QStringLiteral("ステータス：ファイル名を再変更しています..."));
        m_driver->renamePerFolder();
        return;
    }
    finish();
}

void RunController::showStopped()
{
    const RunEngine &run = *m_driver->run();
    desktop().beep();
    // What was done, "0" included: the counters showed it all along.
    emit countChanged(RunStatusPane::Counter::Renamed, numberText(run.renamedCount()));
    emit countChanged(RunStatusPane::Counter::FoldersMade, numberText(run.readyFolderCount()));
    emit countChanged(RunStatusPane::Counter::Deleted, numberText(run.deletedCount()));
    emit stepShown(0);
    emit stopped();
    emit statusChanged(QStringLiteral("ステータス：中止しました"));
    m_treeFolder = fs::lookUp(m_folderPath).ok ? m_folderPath : QString();
    const QString journalPath = run.journalPath();
    const QString done = QStringLiteral("名前の変更：%1 件　作成フォルダ：%2 件　削除：%3 件")
                             .arg(numberText(run.renamedCount()), numberText(run.readyFolderCount()),
                                  numberText(run.deletedCount()));
    finish();
    emit runStopped(journalPath, done);
}

// The failures are read from the run after `finished` is emitted, so a slot called directly by
// that signal must not clear the run. The tree is asked for last, once the failures have been
// reported.
void RunController::finish()
{
    emit finished();
    reportFailures(m_driver->run()->failures());
    emit treeAsked(m_treeFolder);
}
