// Folder intake: the folder chooser, drops on the drop zone, and taking a
// folder in.

#include "gui/main/MainWindow.h"

#include "gui/main/DisplayBar.h"
#include "gui/main/RunStatusPane.h"

#include "gui/main/SettingsPanel.h"

#include "gui/app/MenuBar.h"
#include "gui/widgets/DropZone.h"
#include "core/job/FolderIntake.h"
#include "gui/models/SourceListModel.h"
#include "gui/platform/Desktop.h"
#include "core/platform/NumberFormat.h"
#include "gui/widgets/Look.h"
#include "gui/models/DirTreeModel.h"
#include "gui/widgets/DirViewList.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

// An empty path from the chooser means there is nothing to take in, and the present list stays.
void MainWindow::chooseFolder()
{
    const QString folder = desktop().chooseFolder(this);
    if (!folder.isEmpty())
        takeIn(folder);
}

void MainWindow::takeDrop(const QMimeData *item)
{
    const QString folder = DropZone::draggedFolder(item);
    if (!folder.isEmpty())
        takeIn(folder);
}

void MainWindow::takeIn(const QString &folder)
{
    // The folder is read before any member changes, so a failure leaves the former folder, its
    // list and the run controls as they were.
    FolderIntake intake = takeInFolder(folder);
    if (!intake.result.ok) {
        desktop().beep();
        desktop().caution(this, QStringLiteral("フォルダを読み込めませんでした。"),
                          folder + QLatin1Char('\n') + intake.result.reason, QString());
        return;
    }
    m_takenFolder = folder;
    // The shown path ends in exactly the slash it needs: "/a/b" becomes "/a/b/", while "/" stays
    // "/". m_takenFolder keeps the path as given.
    m_folderPath = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    m_displayBar->setFolderPath(m_folderPath);

    if (intake.entryCount > 0) {
        // Replaced only along with the rows. After an empty folder it still belongs to the list on
        // show, although m_takenFolder has moved on.
        m_takenInFolder = intake.folder;
        m_menu->exportAction->setEnabled(true);
        m_resultList->clearRows();
        m_sourceRows->setRows(std::move(intake.rows));
        m_runStatus->setCount(RunStatusPane::Counter::Listed, countText(m_sourceRows->rowCount()));
        m_runStatus->setRunEnabled(true);
        m_menu->runAction->setEnabled(true);
        // Asked separately from entryCount: if entries yield no rows, the run is enabled but reset
        // and the display bar are not.
        const bool hasRows = m_sourceRows->rowCount() > 0;
        m_menu->resetAction->setEnabled(hasRows);
        m_displayBar->setListed(hasRows);
    } else {
        // The list on show came from another folder than the path now
        // shown: no run may act on either.
        m_runStatus->setRunEnabled(false);
        // The run can be started from the pane and from the menu, so both are switched together.
        m_menu->runAction->setEnabled(false);
    }

    m_settings->focusNewBaseName();
    m_runStatus->setDropState(RunStatusPane::DropState::FolderTaken);
}

