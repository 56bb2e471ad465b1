#include "gui/main/MainWindow.h"

#include "gui/app/App.h"
#include "gui/app/MenuBar.h"
#include "gui/widgets/DropZone.h"
#include "core/job/FolderIntake.h"
#include "gui/widgets/SourceList.h"
#include "gui/models/SourceListModel.h"
#include "gui/platform/Desktop.h"
#include "core/platform/NumberFormat.h"
#include "gui/widgets/StepIndicator.h"
#include "gui/main/DisplayBar.h"
#include "gui/main/IntakeDriver.h"
#include "gui/main/RunDriver.h"
#include "gui/main/RunStatusPane.h"
#include "gui/main/ScreenFit.h"
#include "gui/main/SettingsPanel.h"
#include "gui/main/UndoDriver.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/SpinningWheel.h"
#include "gui/widgets/ResultList.h"
#include "gui/widgets/SplitterBar.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

using namespace controls;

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
    connect(m_runStatus, &RunStatusPane::folderAsked, this, &MainWindow::chooseFolder);
    connect(m_runStatus, &RunStatusPane::folderDropped, this, &MainWindow::takeDrop);
    connect(m_runStatus, &RunStatusPane::runAsked, this, &MainWindow::startRun);
    connect(m_runStatus, &RunStatusPane::resetAsked, this, &MainWindow::resetJob);
    m_settings = new SettingsPanel(root);
    wireControls();
    m_runDriver = new RunDriver(this);
    m_undoDriver = new UndoDriver(this);
    wireRun();
    m_intake = new IntakeDriver(this);
    connect(m_intake, &IntakeDriver::progressed, this, &MainWindow::showReading);
    connect(m_intake, &IntakeDriver::finished, this, &MainWindow::showIntake);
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

void MainWindow::applyDisplayMode()
{
    m_sourceList->setDisplayMode(m_displayBar->displayMode());
}

void MainWindow::sortSourceList()
{
    const auto sort = [this] { m_sourceList->sortBy(m_displayBar->sortKey(), m_displayBar->descending()); };
    if (m_displayBar->sortKey() == SortKey::Created)
        afterDatesTaken(sort);
    else
        sort();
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
}

void MainWindow::wireControls()
{
    connect(m_displayBar, &DisplayBar::displayModeChanged, this, &MainWindow::applyDisplayMode);
    connect(m_displayBar, &DisplayBar::sortChanged, this, [this] {
        if (m_sourceRows->rowCount() > 0)
            sortSourceList();
    });
    // No other order is asked for while a sort is under way; whatever
    // replaces or holds on to the rows waits for it.
    connect(m_sourceRows, &SourceListModel::sortingChanged, this,
            [this](bool sorting) { m_displayBar->setEnabled(!sorting && !m_locked); });
    connect(m_splitterBar, &SplitterBar::mouseDown, this, &MainWindow::splitterPressed);
    connect(m_splitterBar, &SplitterBar::mouseDrag, this, &MainWindow::splitterDragged);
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
