#pragma once

// The main window's panes as tests and the benchmark drive them: through
// their controls, found by their names, as a user would.

#include "gui/main/MainWindow.h"
#include "gui/main/DisplayBar.h"
#include "gui/main/RunDriver.h"
#include "gui/main/RunStatusPane.h"
#include "gui/main/SettingsPanel.h"
#include "gui/models/SourceListModel.h"
#include "gui/widgets/FolderTreeList.h"
#include "gui/widgets/ResultList.h"
#include "gui/widgets/ResultTable.h"
#include "gui/widgets/DropZone.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/SourceList.h"
#include "gui/widgets/SpinningWheel.h"
#include "gui/widgets/SplitterBar.h"
#include "gui/widgets/StepIndicator.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace testing {

// What every page has: its pane, and its controls found by their names; a
// missing control ends the test run at once, naming it.
class PanePage
{
protected:
    PanePage(QWidget *pane, const char *paneName) : m_pane(pane), m_paneName(paneName) {}

    template <typename Control>
    Control *find(const char *name) const
    {
        auto *control = m_pane ? m_pane->findChild<Control *>(QLatin1String(name)) : nullptr;
        if (!control)
            qFatal("no control named %s in %s", name, m_paneName);
        return control;
    }

    QWidget *m_pane;

private:
    const char *m_paneName;
};

class PanelPage : public PanePage
{
public:
    explicit PanelPage(MainWindow *w)
        : PanePage(w->findChild<SettingsPanel *>(QStringLiteral("settingsPanel")), "the settings panel")
    {
    }

    QCheckBox *newBaseCheck() const { return find<QCheckBox>("newBaseCheck"); }
    QCheckBox *numberingCheck() const { return find<QCheckBox>("numberingCheck"); }
    QCheckBox *newExtensionCheck() const { return find<QCheckBox>("newExtensionCheck"); }
    QCheckBox *makeFoldersCheck() const { return find<QCheckBox>("makeFoldersCheck"); }
    QCheckBox *deleteCheck() const { return find<QCheckBox>("deleteCheck"); }

    QLineEdit *newBaseField() const { return find<QLineEdit>("newBaseField"); }
    QLineEdit *afterNumberField() const { return find<QLineEdit>("afterNumberField"); }
    QLineEdit *startField() const { return find<QLineEdit>("startField"); }
    QLineEdit *extensionField() const { return find<QLineEdit>("extensionField"); }
    QLineEdit *folderCountField() const { return find<QLineEdit>("folderCountField"); }
    QLineEdit *deleteTextField() const { return find<QLineEdit>("deleteTextField"); }

    QComboBox *positionPopup() const { return find<QComboBox>("positionPopup"); }
    QComboBox *groupingPopup() const { return find<QComboBox>("groupingPopup"); }
    QComboBox *orderPopup() const { return find<QComboBox>("orderPopup"); }
    QComboBox *deleteFieldPopup() const { return find<QComboBox>("deleteFieldPopup"); }
    QComboBox *deleteRelationPopup() const { return find<QComboBox>("deleteRelationPopup"); }

    QLabel *preview() const { return find<QLabel>("previewLabel"); }
    QLabel *digitsLabel() const { return find<QLabel>("digitsLabel"); }
    QLabel *countUnitLabel() const { return find<QLabel>("countUnitLabel"); }
    QWidget *digitArrows() const { return find<QWidget>("digitArrows"); }
    // One digit more, with the up arrow as a user clicks it.
    void moreDigits() const { digitArrows()->findChildren<QToolButton *>().value(0)->click(); }
    QGroupBox *settingsGroup() const { return find<QGroupBox>("settingsGroup"); }

    // In the panel's reading order.
    std::array<QCheckBox *, 5> checks() const
    {
        return {newBaseCheck(), numberingCheck(), newExtensionCheck(), makeFoldersCheck(), deleteCheck()};
    }
    std::array<QLineEdit *, 6> fields() const
    {
        return {newBaseField(), afterNumberField(), startField(), extensionField(), folderCountField(), deleteTextField()};
    }
    std::array<QComboBox *, 5> popups() const
    {
        return {positionPopup(), groupingPopup(), orderPopup(), deleteFieldPopup(), deleteRelationPopup()};
    }
    // The labels that turn grey with the controls beside them.
    std::array<QLabel *, 12> ruleLabels() const
    {
        return {find<QLabel>("numberingLabel"),  find<QLabel>("positionLabel"), find<QLabel>("digitsCaption"),
                digitsLabel(),                   find<QLabel>("startLabel"),    find<QLabel>("startSuffix"),
                find<QLabel>("extensionDot"),    find<QLabel>("folderNameLabel"), countUnitLabel(),
                find<QLabel>("orderLabel"),      find<QLabel>("conditionLabel"), find<QLabel>("contentLabel")};
    }
};

inline PanelPage panel(MainWindow *w)
{
    return PanelPage(w);
}

// The drop zone, the counters, the step lamps, the buttons and the status
// of a run.
class RunStatusPage : public PanePage
{
public:
    explicit RunStatusPage(MainWindow *w)
        : PanePage(w->findChild<RunStatusPane *>(QStringLiteral("runStatusPane")), "the run status")
    {
    }

    DropZone *dropZone() const { return find<DropZone>("dropZone"); }
    QLabel *listedCount() const { return find<QLabel>("listedCount"); }
    QLabel *renamedCount() const { return find<QLabel>("renamedCount"); }
    QLabel *foldersMadeCount() const { return find<QLabel>("foldersMadeCount"); }
    QLabel *deletedCount() const { return find<QLabel>("deletedCount"); }
    StepIndicator *stepLamps() const { return find<StepIndicator>("stepLamps"); }
    QPushButton *runButton() const { return find<QPushButton>("runButton"); }
    QPushButton *resetButton() const { return find<QPushButton>("resetButton"); }
    QLabel *statusLabel() const { return find<QLabel>("statusLabel"); }
    QProgressBar *progressBar() const { return find<QProgressBar>("progressBar"); }
    SpinningWheel *wheel() const { return find<SpinningWheel>("spinningWheel"); }
};

inline RunStatusPage runStatus(MainWindow *w)
{
    return RunStatusPage(w);
}

// Under the lists: the display and sort pop-ups and the folder's path.
class DisplayBarPage : public PanePage
{
public:
    explicit DisplayBarPage(MainWindow *w)
        : PanePage(w->findChild<DisplayBar *>(QStringLiteral("displayBar")), "the display bar")
    {
    }

    QWidget *bar() const { return m_pane; }
    QComboBox *displayPopup() const { return find<QComboBox>("displayPopup"); }
    QComboBox *sortColumnPopup() const { return find<QComboBox>("sortColumnPopup"); }
    QComboBox *sortOrderPopup() const { return find<QComboBox>("sortOrderPopup"); }
    std::array<QComboBox *, 3> popups() const { return {displayPopup(), sortColumnPopup(), sortOrderPopup()}; }
    QLabel *displayLabel() const { return find<QLabel>("displayLabel"); }
    QLabel *sortLabel() const { return find<QLabel>("sortLabel"); }
    QLabel *folderPathLabel() const { return find<QLabel>("folderPathLabel"); }
};

inline DisplayBarPage displayBar(MainWindow *w)
{
    return DisplayBarPage(w);
}

// The two lists and the bar between them.
class ListsPage : public PanePage
{
public:
    explicit ListsPage(MainWindow *w) : PanePage(w, "the main window") {}

    SourceList *sourceList() const { return find<SourceList>("sourceList"); }
    SourceListModel *sourceRows() const { return sourceList()->rows(); }
    // The result list's place in the window, and its two views.
    ResultList *resultPane() const { return find<ResultList>("resultPane"); }
    FolderTreeList *resultList() const { return find<FolderTreeList>("resultList"); }
    ResultTable *resultTable() const { return find<ResultTable>("resultTable"); }
    SplitterBar *splitterBar() const { return find<SplitterBar>("splitterBar"); }
};

inline ListsPage lists(MainWindow *w)
{
    return ListsPage(w);
}

// What drives a run: its step timer and the run itself.
class RunPage : public PanePage
{
public:
    explicit RunPage(MainWindow *w) : PanePage(w, "the main window") {}

    RunDriver *driver() const { return find<RunDriver>("runDriver"); }
    QTimer &stepTimer() const { return driver()->stepTimer(); }
    // The run in progress or the last one; nullptr before the first.
    const RunEngine *run() const { return driver()->run(); }
    // Called before each item of every later run (to act between two items).
    void setBeforeItem(RunEngine::ItemObserver observer) const { driver()->setBeforeItem(std::move(observer)); }
};

inline RunPage runPage(MainWindow *w)
{
    return RunPage(w);
}

// The preview window: its counts line and its rows.
class PreviewPage : public PanePage
{
public:
    PreviewPage() : PanePage(findWindow(), "the preview window") {}

    // The window, or nullptr when it was never opened.
    static QWidget *findWindow()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto found = std::find_if(windows.begin(), windows.end(), [](QWidget *window) {
            return window->objectName() == QLatin1String("previewWindow");
        });
        return found == windows.end() ? nullptr : *found;
    }

    QWidget *window() const { return m_pane; }
    QLabel *counts() const { return find<QLabel>("previewCounts"); }
    QAbstractItemView *rows() const { return find<QAbstractItemView>("previewRows"); }
    int rowCount() const { return rows()->model()->rowCount(); }
    // Row `row`, its cells joined by "|": name, new name, folder, what
    // happens, problem.
    QString row(int row) const
    {
        QStringList cells;
        for (int column = 0; column < rows()->model()->columnCount(); ++column)
            cells << rows()->model()->index(row, column).data().toString();
        return cells.join(QLatin1Char('|'));
    }
    bool isRed(int row) const
    {
        return rows()->model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>() == look::darkRed;
    }
};

inline PreviewPage preview()
{
    return PreviewPage();
}

} // namespace testing
