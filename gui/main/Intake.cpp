// Folder intake: the folder chooser, drops on the drop zone, and taking a
// folder in.

#include "gui/main/MainWindow.h"

#include "gui/app/App.h"
#include "gui/main/DisplayBar.h"
#include "gui/main/IntakeDriver.h"
#include "gui/main/RunDriver.h"
#include "gui/main/RunStatusPane.h"

#include "gui/main/SettingsPanel.h"

#include "gui/app/MenuBar.h"
#include "gui/widgets/DropZone.h"
#include "core/job/FolderIntake.h"
#include "gui/models/SourceListModel.h"
#include "gui/platform/Desktop.h"
#include "core/platform/NumberFormat.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/ResultList.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

// What a drop that is not one folder is told.
const QString notAFolder = QStringLiteral("フォルダをドロップしてください。");
const QString notAFolderNamed = QStringLiteral("「%1」はフォルダではありません。");
const QString noFolderAmong = QStringLiteral("ドロップされた%1個の項目にフォルダがありません。");
const QString oneFolderOnly = QStringLiteral("読み込むフォルダは1つだけです。");
const QString firstFolderTaken = QStringLiteral("ドロップされた%1個の項目のうち、最初のフォルダ「%2」を読み込みました。");

// The status line while a folder is read, with the entries read so far.
const QString readingStatus = QStringLiteral("ステータス：フォルダを読み込んでいます... %1 件");

QString shownName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

} // namespace

void MainWindow::chooseFolder()
{
    if (intakeInProgress())
        return;
    const QString folder = desktop().chooseFolder(this);
    if (!folder.isEmpty())
        takeIn(folder);
}

void MainWindow::takeDrop(const QMimeData *item)
{
    if (intakeInProgress())
        return;
    // A drop with no local entry at all changes nothing, silently.
    const DropZone::Dragged dropped = DropZone::dragged(item);
    if (dropped.paths.isEmpty())
        return;
    const auto count = dropped.paths.size();
    if (dropped.folder.isEmpty()) {
        desktop().beep();
        desktop().caution(this, notAFolder,
                          count == 1 ? notAFolderNamed.arg(shownName(dropped.paths.constFirst()))
                                     : noFolderAmong.arg(numberText(count)),
                          QString());
        return;
    }
    startIntake(dropped.folder, count);
}

void MainWindow::takeIn(const QString &folder)
{
    if (!intakeInProgress())
        startIntake(folder, 1);
}

void MainWindow::startIntake(const QString &folder, qsizetype itemsGiven)
{
    m_itemsGiven = itemsGiven;
    m_intake->start(folder, app()->listPreferences.nameComparison());
}

bool MainWindow::intakeInProgress() const
{
    return m_intake->isReading();
}

void MainWindow::showReading(qsizetype entriesRead)
{
    if (!m_beforeReading) {
        m_beforeReading = BeforeReading{m_menu->runAction->isEnabled(), m_menu->resetAction->isEnabled()};
        lockControls(true);
    }
    m_runStatus->showReading(readingStatus.arg(numberText(entriesRead)));
}

void MainWindow::endReading()
{
    if (!m_beforeReading)
        return;
    restoreControls(*m_beforeReading);
    m_runStatus->endReading();
    m_beforeReading.reset();
}

void MainWindow::restoreControls(const BeforeReading &before)
{
    lockControls(false);
    m_runStatus->setRunEnabled(before.runEnabled);
    m_menu->runAction->setEnabled(before.runEnabled);
    m_menu->resetAction->setEnabled(before.resetEnabled);
}

void MainWindow::showIntake(const QString &folder, FolderIntake &intake)
{
    endReading();
    if (!intake.result.ok) {
        desktop().beep();
        desktop().caution(this, QStringLiteral("フォルダを読み込めませんでした。"),
                          folder + QLatin1Char('\n') + intake.result.reason, QString());
        refreshUndoAction();
        emit intakeEnded();
        return;
    }
    m_takenFolder = folder;
    m_folderPath = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    m_displayBar->setFolderPath(m_folderPath);

    if (intake.entryCount > 0) {
        m_takenInFolder = intake.folder;
        m_menu->exportAction->setEnabled(true);
        // The last run is over and shown no more: it lets go of its rows,
        // which would otherwise be held beside the new ones.
        m_resultList->clearRows();
        m_runDriver->clear();
        stopReadingDates();
        m_sourceRows->setRows(std::move(intake.rows));
        readDatesTaken();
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
    // Said only once the folder is in: a folder that could not be read has
    // said so already.
    if (m_itemsGiven > 1)
        desktop().caution(this, oneFolderOnly, firstFolderTaken.arg(numberText(m_itemsGiven), shownName(folder)),
                          QString());
    refreshUndoAction();
    emit intakeEnded();
}
