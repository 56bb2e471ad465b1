#include "gui/main/MainWindow.h"

#include "core/job/FolderIntake.h"
#include "core/platform/NumberFormat.h"
#include "gui/app/App.h"
#include "gui/app/MenuBar.h"
#include "gui/main/DatesTakenController.h"
#include "gui/main/DisplayBar.h"
#include "gui/main/IntakeController.h"
#include "gui/main/ListSplitter.h"
#include "gui/main/RunController.h"
#include "gui/main/RowChoice.h"
#include "gui/main/RunStatusPane.h"
#include "gui/main/ScreenFit.h"
#include "gui/main/SettingsPanel.h"
#include "gui/main/UndoController.h"
#include "gui/models/SourceListModel.h"
#include "gui/platform/Desktop.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/ResultList.h"
#include "gui/widgets/SourceList.h"
#include "gui/widgets/SplitterBar.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLayout>
#include <QMimeData>

#include <utility>

MainWindow::MainWindow(MenuBar *menuBar)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_menu(menuBar)
{
    setWindowTitle(QStringLiteral("Quillet"));
    // The layout's colours are drawn against a light window, so the window
    // keeps one under a dark desktop theme; dialogs and menus follow the
    // desktop.
    setPalette(look::lightPalette());
    setMenuBar(menuBar->bar());
    auto *root = new QWidget(this);
    root->setFixedSize(1160, 677);
    setCentralWidget(root);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    buildLists(root);
    m_sourceRows = m_sourceList->rows();
    m_displayBar = new DisplayBar(root);
    m_runStatus = new RunStatusPane(root);
    m_settings = new SettingsPanel(root);
    m_intake = new IntakeController(this);
    m_run = new RunController(this, m_sourceRows, m_settings);
    m_undo = new UndoController(this);
    m_rowChoice = new RowChoice(this, m_menu, m_sourceList);
    m_datesTaken = new DatesTakenController(this, m_sourceRows);
    wireControls();
    wireIntake();
    wireRun();
    wireUndo();
    wireDatesTaken();
    // Tab in reading order: the column of the drop zone and the settings,
    // then the lists and the bar under them. The window opens with the
    // focus on the first, the drop zone.
    const QList<QWidget *> tabOrder = m_runStatus->tabStops() + m_settings->tabStops()
        + QList<QWidget *>{m_sourceList, m_splitterBar} + m_resultList->tabStops()
        + m_displayBar->tabStops();
    controls::setTabOrder(tabOrder);
    tabOrder.constFirst()->setFocus();

    refreshUndoAction();
    // Where the window is too large for the screen, it opens on the column
    // that starts a job: the drop zone, the run button and the settings.
    QRect jobColumn;
    for (QWidget *control : m_runStatus->tabStops() + m_settings->tabStops())
        jobColumn |= QRect(control->mapTo(root, QPoint(0, 0)), control->size());
    fitOnScreen(this, jobColumn);
}

void MainWindow::buildLists(QWidget *root)
{
    m_sourceList = new SourceList(root);
    m_sourceList->setGeometry(20, 20, 349, 550);

    m_resultList = new ResultList(root);
    m_resultList->setGeometry(379, 20, 349, 550);

    // Created after both lists, so it lies over their touching edges.
    m_splitterBar = new SplitterBar(root);
    m_splitterBar->setObjectName(QStringLiteral("splitterBar"));
    m_splitterBar->setGeometry(368, 20, 12, 550);
    new ListSplitter(m_sourceList, m_splitterBar, m_resultList);
}

void MainWindow::wireControls()
{
    connect(m_runStatus, &RunStatusPane::folderAsked, this, &MainWindow::chooseFolder);
    connect(m_runStatus, &RunStatusPane::folderDropped, this, &MainWindow::takeDrop);
    connect(m_runStatus, &RunStatusPane::runAsked, this, &MainWindow::startRun);
    connect(m_runStatus, &RunStatusPane::resetAsked, this, &MainWindow::resetJob);
    connect(m_displayBar, &DisplayBar::displayModeChanged, this, &MainWindow::applyDisplayMode);
    connect(m_displayBar, &DisplayBar::sortChanged, this, [this] {
        if (m_sourceRows->rowCount() > 0)
            sortSourceList();
    });
    // No other order is asked for while a sort is under way; whatever
    // replaces or holds on to the rows waits for it.
    connect(m_sourceRows, &SourceListModel::sortingChanged, this,
            [this](bool sorting) { m_displayBar->setEnabled(!sorting && !m_locked); });
    connect(m_rowChoice, &RowChoice::listedCountChanged, m_runStatus,
            [this](const QString &count) { m_runStatus->setCount(RunStatusPane::Counter::Listed, count); });
    connect(m_menu->stopAction, &QAction::triggered, this, &MainWindow::askToStop);
}

void MainWindow::wireIntake()
{
    connect(m_intake, &IntakeController::readingShown, this, &MainWindow::showReading);
    connect(m_intake, &IntakeController::readingEnded, this, &MainWindow::endReading);
    connect(m_intake, &IntakeController::folderTaken, this, &MainWindow::showIntake);
    connect(m_intake, &IntakeController::ended, this, [this] {
        refreshUndoAction();
        emit intakeEnded();
    });
}

void MainWindow::showWorkOf(WorkController *work)
{
    connect(work, &WorkController::started, this, [this] {
        setLocked(true);
        m_menu->stopAction->setEnabled(true);
        m_runStatus->setDropState(RunStatusPane::DropState::Running);
        m_runStatus->setStatusColour(QColor(0, 200, 0));
        m_runStatus->showBusy();
    });
    connect(work, &WorkController::statusChanged, m_runStatus, [this](const QString &status) {
        m_runStatus->setStatus(status);
    });
    connect(work, &WorkController::percentChanged, m_runStatus, &RunStatusPane::showPercent);
    connect(work, &WorkController::countChanged, m_runStatus, &RunStatusPane::setCount);
    connect(work, &WorkController::stopped, this, [this] {
        m_runStatus->setDropState(RunStatusPane::DropState::FolderTaken);
        m_runStatus->hideProgress();
        m_runStatus->setStatusColour(look::black);
    });
    connect(work, &WorkController::finished, this, [this] {
        m_menu->stopAction->setEnabled(false);
        setLocked(false);
    });
}

void MainWindow::wireRun()
{
    showWorkOf(m_run);
    connect(m_run, &RunController::started, this, [this] {
        // The list never shows the table of a run that is gone.
        m_resultList->clearRows();
        emit runStarted();
    });
    connect(m_run, &RunController::stepShown, m_runStatus, &RunStatusPane::setStep);
    connect(m_run, &RunController::rowsDeleted, m_sourceRows, &SourceListModel::markDeleted);
    connect(m_run, &RunController::resultsReady, this,
            [this](std::shared_ptr<const RunResults> results, std::shared_ptr<const std::vector<SourceRow>> sources) {
                m_runStatus->setRunEnabled(false);
                m_resultList->showRunTable(std::move(results), std::move(sources));
            });
    connect(m_run, &RunController::resultsRenamed, m_resultList, &ResultList::resultsRenamed);
    connect(m_run, &RunController::completed, this, [this](bool focusResults) {
        if (focusResults)
            m_resultList->focusFirstRow();
    });
    connect(m_run, &RunController::treeAsked, m_resultList, &ResultList::showTreeOf);
    connect(m_run, &RunController::runStopped, m_undo, &UndoController::offerUndoOfStoppedRun);
    // The tree has taken the result table's place: the run lets it go.
    connect(m_resultList, &ResultList::treeShown, m_run, &RunController::resultsShownNoMore);
}

void MainWindow::wireUndo()
{
    showWorkOf(m_undo);
    connect(m_undo, &UndoController::journalCheckStarted, this, [this] {
        m_beforeJournalCheck = controlsNow();
        setLocked(true);
        m_runStatus->showBusy();
    });
    connect(m_undo, &UndoController::journalCheckEnded, this, [this] {
        m_runStatus->hideProgress();
        m_locked = false;
        restoreControls(*std::exchange(m_beforeJournalCheck, std::nullopt));
    });
    connect(m_undo, &UndoController::runToUndoChanged, this, &MainWindow::refreshUndoAction);
    connect(m_undo, &UndoController::folderToTakeIn, this, &MainWindow::takeIn);
}

void MainWindow::wireDatesTaken()
{
    connect(m_datesTaken, &DatesTakenController::waitShown, this, [this](const QString &status) {
        if (!m_beforeDatesTaken) {
            m_beforeDatesTaken = controlsNow();
            lockControls(true);
        }
        m_runStatus->showReading(status);
    });
    connect(m_datesTaken, &DatesTakenController::waitEnded, this, [this] {
        if (!m_beforeDatesTaken)
            return;
        restoreControls(*std::exchange(m_beforeDatesTaken, std::nullopt));
        m_runStatus->endReading();
    });
    connect(m_datesTaken, &DatesTakenController::allRead, this, &MainWindow::datesTakenRead);
}

bool MainWindow::readingDatesTaken() const
{
    return m_datesTaken->isReading();
}

void MainWindow::listAgain()
{
    if (!m_folder.path.isEmpty() && m_sourceRows->rowCount() > 0 && !m_locked && !intakeInProgress())
        takeIn(m_folder.path);
}

void MainWindow::chooseFolder()
{
    m_intake->chooseFolder();
}

void MainWindow::takeDrop(const QMimeData *item)
{
    m_intake->takeDrop(item);
}

void MainWindow::takeIn(const QString &folder)
{
    m_intake->takeIn(folder);
}

bool MainWindow::intakeInProgress() const
{
    return m_intake->isReading();
}

MainWindow::BeforeLock MainWindow::controlsNow() const
{
    return {m_menu->runAction->isEnabled(), m_menu->resetAction->isEnabled()};
}

void MainWindow::showReading(const QString &status)
{
    if (!m_beforeReading) {
        m_beforeReading = controlsNow();
        lockControls(true);
    }
    m_runStatus->showReading(status);
}

void MainWindow::endReading()
{
    if (!m_beforeReading)
        return;
    restoreControls(*m_beforeReading);
    m_runStatus->endReading();
    m_beforeReading.reset();
}

void MainWindow::restoreControls(const BeforeLock &before)
{
    lockControls(false);
    m_runStatus->setRunEnabled(before.runEnabled);
    m_menu->runAction->setEnabled(before.runEnabled);
    m_menu->resetAction->setEnabled(before.resetEnabled);
}

void MainWindow::showIntake(const TakenFolder &folder, FolderIntake &intake)
{
    m_folder = folder;
    m_displayBar->setFolderPath(folder.shownPath());
    if (intake.entryCount > 0) {
        m_menu->exportAction->setEnabled(true);
        // The last run is over and shown no more: it lets go of its rows,
        // which would otherwise be held beside the new ones.
        m_resultList->clearRows();
        m_run->clear();
        m_datesTaken->stop();
        m_sourceRows->setRows(std::move(intake.rows));
        m_datesTaken->start(folder);
        m_runStatus->setCount(RunStatusPane::Counter::Listed, countText(m_sourceRows->rowCount()));
        m_runStatus->setRunEnabled(true);
        m_menu->runAction->setEnabled(true);
        const bool hasRows = m_sourceRows->rowCount() > 0;
        m_menu->resetAction->setEnabled(hasRows);
        m_displayBar->setListed(hasRows);
    } else {
        // The list on show came from another folder than the path now
        // shown: no run may act on either.
        m_runStatus->setRunEnabled(false);
        m_menu->runAction->setEnabled(false);
    }
    m_settings->focusNewBaseName();
    m_runStatus->setDropState(RunStatusPane::DropState::FolderTaken);
}

void MainWindow::startRun()
{
    // The list a run would work on is about to be replaced.
    if (intakeInProgress())
        return;
    // A run that deletes or groups by date works on the dates photos were taken.
    if (runSettings().readsCreationDates() && m_datesTaken->isReading()) {
        m_datesTaken->afterRead([this] { startRun(); });
        return;
    }
    m_run->start(m_folder);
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
    m_folder = TakenFolder();
    m_runStatus->setStatus(QStringLiteral("ステータス：停止"));
    m_runStatus->setStatusColour(look::black);
    // The result table reads from the source rows: it goes first.
    m_resultList->clearRows();
    m_datesTaken->stop();
    m_sourceRows->clear();
    m_run->clear();
    m_runStatus->setRunEnabled(false);
    for (QAction *item : {m_menu->exportAction, m_menu->runAction, m_menu->resetAction})
        item->setEnabled(false);
    m_displayBar->reset();
    m_settings->reset();
    for (const RunStatusPane::Counter counter : {RunStatusPane::Counter::Listed, RunStatusPane::Counter::Renamed,
                                                 RunStatusPane::Counter::FoldersMade, RunStatusPane::Counter::Deleted})
        m_runStatus->setCount(counter, QStringLiteral("0"));
    m_runStatus->setStep(0);
    m_runStatus->setDropState(RunStatusPane::DropState::Idle);
}

void MainWindow::undoLastRun()
{
    if (m_locked || intakeInProgress()) {
        refreshUndoAction();
        return;
    }
    m_undo->undoLastRun();
}

void MainWindow::offerUndoOfInterruptedRun()
{
    if (!m_locked && !intakeInProgress())
        m_undo->offerUndoOfInterruptedRun();
}

void MainWindow::refreshUndoAction()
{
    m_menu->undoRunAction->setEnabled(!m_locked && !intakeInProgress() && m_undo->hasRunToUndo());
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
    m_sourceList->setChoosing(on);
    m_displayBar->setEnabled(on);
    if (!on)
        m_menu->runAction->setEnabled(false);
    for (QAction *item : {m_menu->openAction, m_menu->resetAction, m_menu->aboutAction, m_menu->preferencesAction,
                          m_menu->homePageAction, m_menu->userGuideAction, m_menu->chosenOnlyAction,
                          m_menu->chooseByExtensionAction})
        item->setEnabled(on);
    refreshUndoAction();
}

bool MainWindow::runInProgress() const
{
    return m_locked;
}

void MainWindow::pauseRun()
{
    m_run->pause();
    m_undo->pause();
}

void MainWindow::resumeRun()
{
    m_run->resume();
    m_undo->resume();
}

RunSettings MainWindow::runSettings() const
{
    return m_run->settingsNow();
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
    m_menu->stopAction->setEnabled(false);
    if (m_undo->isUndoing())
        m_undo->stop();
    else
        m_run->stop();
    if (asked)
        resumeRun();
}

void MainWindow::applyDisplayMode()
{
    m_sourceList->setDisplayMode(m_displayBar->displayMode());
}

void MainWindow::sortSourceList()
{
    const auto sort = [this] { m_sourceList->sortBy(m_displayBar->sortKey(), m_displayBar->descending()); };
    if (m_displayBar->sortKey() == SortKey::Created)
        m_datesTaken->afterRead(sort);
    else
        sort();
}

void MainWindow::showListWritten(const QString &file)
{
    // The name fits the line; the whole path shows on pointing at it.
    m_runStatus->setStatus(QStringLiteral("ステータス：%1 に書き出しました").arg(QFileInfo(file).fileName()), file);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The window has no close box; a close asked by the desktop is a quit.
    event->ignore();
    app()->quit();
}
