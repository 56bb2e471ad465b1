// Choosing the rows a run takes: the rows selected in the source list, or
// those of some extensions, when the run is limited to them.

#include "gui/main/MainWindow.h"

#include "core/job/RowsByExtension.h"
#include "core/platform/NumberFormat.h"
#include "gui/app/MenuBar.h"
#include "gui/main/RunStatusPane.h"
#include "gui/main/SettingsPanel.h"
#include "gui/models/SourceListModel.h"
#include "gui/platform/Desktop.h"
#include "gui/widgets/SourceList.h"

#include <QAction>

void MainWindow::wireRowChoice()
{
    connect(m_menu->chosenOnlyAction, &QAction::triggered, this, &MainWindow::setRunOnChosenOnly);
    connect(m_menu->chooseByExtensionAction, &QAction::triggered, this, &MainWindow::chooseRowsByExtension);
    connect(m_sourceRows, &SourceListModel::rowsInRunChanged, this, [this] {
        // A new listing forgets the rows chosen and the limit with them.
        m_menu->chosenOnlyAction->setChecked(m_sourceRows->isChosenOnly());
        showListedCount();
    });
}

RunSettings MainWindow::runSettings() const
{
    RunSettings settings = m_settings->settings();
    settings.rows = m_sourceRows->rowsInRun();
    return settings;
}

void MainWindow::setRunOnChosenOnly(bool on)
{
    m_sourceRows->setChosenOnly(on);
}

void MainWindow::chooseRowsByExtension()
{
    const QString typed = desktop().askText(this, QStringLiteral("拡張子で選択"),
                                            QStringLiteral("選択する拡張子（「,」で区切る。例：jpg,jpeg）："),
                                            m_typedExtensions);
    if (typed.isNull())
        return;
    m_typedExtensions = typed;
    m_sourceRows->finishSorting();
    m_sourceList->chooseRows(rowsWithExtensions(m_sourceRows->rows(), typedExtensions(typed)));
}

void MainWindow::showListedCount()
{
    QString count = countText(m_sourceRows->rowCount());
    if (m_sourceRows->isChosenOnly())
        count += QStringLiteral("（対象外 %1）").arg(numberText(m_sourceRows->leftOutCount()));
    m_runStatus->setCount(RunStatusPane::Counter::Listed, count);
}
