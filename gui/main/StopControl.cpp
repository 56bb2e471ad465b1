// Stopping a run, or the undoing of one, after the item in hand, and what
// the window shows of a run stopped: what it did, and the offer to undo it.

#include "gui/main/MainWindow.h"

#include "core/journal/JournalFiles.h"
#include "core/journal/JournalReader.h"
#include "core/platform/FileSystem.h"
#include "core/platform/NumberFormat.h"
#include "gui/app/App.h"
#include "gui/app/MenuBar.h"
#include "gui/main/RunDriver.h"
#include "gui/main/RunStatusPane.h"
#include "gui/main/UndoDriver.h"
#include "gui/platform/Desktop.h"
#include "gui/widgets/Look.h"

#include <QAction>

void MainWindow::wireStop()
{
    connect(m_menu->stopAction, &QAction::triggered, this, &MainWindow::askToStop);
}

void MainWindow::setStoppable(bool on)
{
    m_menu->stopAction->setEnabled(on);
}

void MainWindow::askToStop()
{
    if (!m_menu->stopAction->isEnabled())
        return;
    const bool asked = app()->showDialogs;
    if (asked) {
        desktop().beep();
        // Nothing more is changed on disk while the user decides.
        pauseRun();
        if (!desktop().confirm(this, QStringLiteral("変更仕分処理を中止してもよいですか？"),
                               QStringLiteral("それまでに行った変更はそのまま残ります。「変更仕分処理を元に戻す」（Ctrl+U）で元に戻せます。"),
                               QStringLiteral("中止する"))) {
            resumeRun();
            return;
        }
    }
    // Asked once: the item in hand is all that is still done.
    setStoppable(false);
    if (m_undoDriver->undo())
        m_undoDriver->stop();
    else
        m_runDriver->stop();
    if (asked)
        resumeRun();
}

void MainWindow::showStopped()
{
    const RunEngine &run = *m_runDriver->run();
    desktop().beep();
    m_runStatus->setCount(RunStatusPane::Counter::Renamed, countText(run.renamedCount()));
    m_runStatus->setCount(RunStatusPane::Counter::FoldersMade, countText(run.readyFolderCount()));
    m_runStatus->setCount(RunStatusPane::Counter::Deleted, countText(run.deletedCount()));
    m_runStatus->setStep(0);
    m_runStatus->setDropState(RunStatusPane::DropState::FolderTaken);
    m_runStatus->hideProgress();
    m_runStatus->setStatus(QStringLiteral("ステータス：中止しました"));
    m_runStatus->setStatusColour(look::black);
    m_takenFolder = fs::lookUp(m_folderPath).ok ? m_folderPath : QString();
    const QString journalPath = run.journalPath();
    const QString done = QStringLiteral("名前の変更：%1 件　作成フォルダ：%2 件　削除：%3 件")
                             .arg(numberText(run.renamedCount()), numberText(run.readyFolderCount()),
                                  numberText(run.deletedCount()));
    finishRun();
    offerUndoOfStoppedRun(journalPath, done);
}

void MainWindow::offerUndoOfStoppedRun(const QString &journalPath, const QString &done)
{
    const std::optional<FoundRun> latest = runToUndo(journalFolder());
    // A run stopped before its first change has nothing to undo.
    if (!latest || !latest->isReadable() || latest->run.journalPath != journalPath)
        return;
    desktop().beep();
    if (desktop().ask(this, QStringLiteral("変更仕分処理を中止しました。"),
                      done + QStringLiteral("\nそれまでに行った変更を元に戻しますか？"), QStringLiteral("元に戻す"),
                      QStringLiteral("そのまま")))
        checkJournal(latest->run, UndoRequest::FromMenu);
}
