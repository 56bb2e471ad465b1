/*
 * Takes a folder from the chooser, a drop or a direct call, has an IntakeDriver read it, and
 * reports the outcome by signals. All three ways lead to start(), and a request made while a
 * reading is under way is ignored. The driver's progress becomes status text, and its end arrives
 * in finished(), which either cautions the user or hands the listing on. m_itemsGiven carries the
 * size of the drop from start() to finished().
 */
#include "gui/main/IntakeController.h"

#include "core/job/FolderIntake.h"
#include "core/platform/NumberFormat.h"
#include "gui/app/App.h"
#include "gui/main/IntakeDriver.h"
#include "gui/main/TakenFolder.h"
#include "gui/platform/Desktop.h"
#include "gui/widgets/DropZone.h"

#include <QFileInfo>
#include <QWidget>

namespace {

// What a drop that is not one folder is told.
const QString notAFolder = QStringLiteral("フォルダをドロップしてください。");
const QString notAFolderNamed = QStringLiteral("「%1」はフォルダではありません。");
const QString noFolderAmong = QStringLiteral("ドロップされた%1個の項目にフォルダがありません。");
const QString oneFolderOnly = QStringLiteral("読み込むフォルダは1つだけです。");
// Both places are filled by a single arg() call, so a folder name that itself contains "%1" is
// shown unchanged.
const QString firstFolderTaken = QStringLiteral("ドロップされた%1個の項目のうち、最初のフォルダ「%2」を読み込みました。");
const QString cannotRead = QStringLiteral("フォルダを読み込めませんでした。");

// The status line while a folder is read, with the entries read so far.
const QString readingStatus = QStringLiteral("ステータス：フォルダを読み込んでいます... %1 件");

QString shownName(const QString &path)
{
    // fileName() is empty for a path ending in a slash: "/a/b" shows as "b", but "/" and "/a/b/"
    // are shown whole.
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

} // namespace

IntakeController::IntakeController(QWidget *window)
    : QObject(window), m_window(window), m_driver(new IntakeDriver(this))
{
    connect(m_driver, &IntakeDriver::progressed, this,
            [this](qsizetype entriesRead) { emit readingShown(readingStatus.arg(numberText(entriesRead))); });
    connect(m_driver, &IntakeDriver::finished, this, &IntakeController::finished);
}

bool IntakeController::isReading() const
{
    return m_driver->isReading();
}

void IntakeController::chooseFolder()
{
    // Asked before the chooser opens; takeIn() asks again once a folder has been picked.
    if (isReading())
        return;
    const QString folder = desktop().chooseFolder(m_window);
    if (!folder.isEmpty())
        takeIn(folder);
}

void IntakeController::takeDrop(const QMimeData *item)
{
    if (isReading())
        return;
    // A drop with no local entry at all changes nothing, silently.
    const DropZone::Dragged dropped = DropZone::dragged(item);
    if (dropped.paths.isEmpty())
        return;
    const auto count = dropped.paths.size();
    // Something local was dropped, but no folder: a single item is named, while for three only
    // their number is given.
    if (dropped.folder.isEmpty()) {
        desktop().beep();
        desktop().caution(m_window, notAFolder,
                          count == 1 ? notAFolderNamed.arg(shownName(dropped.paths.constFirst()))
                                     : noFolderAmong.arg(numberText(count)),
                          QString());
        return;
    }
    start(dropped.folder, count);
}

void IntakeController::takeIn(const QString &folder)
{
    if (!isReading())
        start(folder, 1);
}

void IntakeController::start(const QString &folder, qsizetype itemsGiven)
{
    // One field is enough because the callers let only one reading run at a time.
    m_itemsGiven = itemsGiven;
    m_driver->start(folder, app()->listPreferences.nameComparison());
}

void IntakeController::finished(const QString &folder, FolderIntake &intake)
{
    // Goes out first, on success and failure alike, so that whatever was changed for the reading
    // can be put back before a caution appears or folderTaken sets the new state.
    emit readingEnded();
    if (!intake.result.ok) {
        desktop().beep();
        desktop().caution(m_window, cannotRead, folder + QLatin1Char('\n') + intake.result.reason, QString());
        emit ended();
        return;
    }
    // An empty folder is passed on with a default FileId, so receivers must look at entryCount
    // before using the id. The intake goes out by non-const reference and is not read again here,
    // so a receiver may move the rows out of it.
    emit folderTaken(TakenFolder{folder, intake.entryCount > 0 ? intake.folder : FileId()}, intake);
    // Said only once the folder is in: a folder that could not be read has
    // said so already.
    if (m_itemsGiven > 1)
        desktop().caution(m_window, oneFolderOnly, firstFolderTaken.arg(numberText(m_itemsGiven), shownName(folder)),
                          QString());
    // The last signal on either path, sent after any caution.
    emit ended();
}
