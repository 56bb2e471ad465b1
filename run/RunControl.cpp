// Starting, locking, stepping, completing and resetting a run.

#include "ui/MainWindow.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/PrefValue.h"
#include "job/DropZone.h"
#include "job/SourceListModel.h"
#include "platform/Desktop.h"
#include "platform/FileSystem.h"
#include "platform/NumberFormat.h"
#include "platform/OpenFolder.h"
#include "run/NewName.h"
#include "run/StepIndicator.h"
#include "ui/Look.h"
#include "ui/SpinningWheel.h"
#include "views/DirTreeModel.h"
#include "views/DirViewList.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Milliseconds between ticks. A tick handles one row or folder, so 200 means at most five a
// second.
int periodFor(int timerSpeed)
{
    switch (timerSpeed) {
    case SlowSpeed:
        return 200;
    case StandardSpeed:
        return 100;
    default:
        // As fast as the timer goes.
        return 0;
    }
}

// Rounds down, as 3 of 7 gives 42. A last index of 0 or less counts as finished, which also avoids
// dividing by zero.
int percent(int done, int last)
{
    return last > 0 ? static_cast<int>(std::floor(static_cast<double>(done) / last * 100.0)) : 100;
}

} // namespace

void MainWindow::ButAction(int action)
{
    if (action == 0)
        startRun();
    else if (action == 1)
        resetJob();
}

// Copies the controls into one snapshot, which the steps read as m_run. The start number, digit
// count and folder count stay text and are parsed where they are used.
RunSettings MainWindow::readSettings() const
{
    RunSettings s;
    s.replaceBase = MenuCheck[0]->isChecked();
    s.newBase = NameField[0]->text();
    s.afterNumber = NameField[1]->text();
    s.numbering = MenuCheck[1]->isChecked();
    s.position = MenuPopup[0]->currentIndex();
    s.start = NameField[2]->text();
    s.digits = cText[3]->text();
    // isEnabledTo ignores whether the group itself is disabled; isEnabled would be false whenever
    // the group is locked.
    s.newExtensionOn = NameField[3]->isEnabledTo(MenuGroup[1]);
    s.newExtension = NameField[3]->text();
    s.makeFolders = MenuCheck[3]->isChecked();
    s.grouping = MenuPopup[1]->currentIndex();
    s.countText = NameField[4]->text();
    s.order = MenuPopup[2]->currentIndex();
    s.deleteOn = MenuCheck[4]->isChecked();
    s.deleteField = MenuPopup[3]->currentIndex();
    s.deleteText = NameField[5]->text();
    s.deleteRelation = MenuPopup[4]->currentIndex();
    return s;
}

// Opens the folder taken in for a run; when the path no longer leads to
// that folder, says so and gives a closed folder.
OpenFolder MainWindow::openTakenInFolder()
{
    FileResult opened;
    OpenFolder folder = OpenFolder::open(path, opened);
    // A folder put in place of the old one opens without error, so only the id tells them apart.
    if (opened.ok && folder.id() == m_takenInFolder)
        return folder;
    desktop().beep();
    desktop().caution(this, QStringLiteral("読み込んだフォルダが見つかりません。"),
                      path + QLatin1Char('\n')
                          + (opened.ok ? QStringLiteral("読み込んだ後に別のフォルダに置き換えられています。") : opened.reason)
                          + QStringLiteral("\nフォルダを読み込み直してください。何も変更していません。"),
                      QString());
    return OpenFolder();
}

// Checks the folder, asks for consent, takes the settings and clears the state of the last run,
// then starts Step1Timer. From there each step works tick by tick and hands over to the next:
// collect, rename, create folders, move, complete. The early returns come before the state of the
// last run is touched.
void MainWindow::startRun()
{
    App *a = app();
    // The run works on the folder that was taken in, or on none at all.
    OpenFolder folder = openTakenInFolder();
    if (!folder.isOpen())
        return;
    if (m_beforeRows->rowCount() > 0 && a->PrefState[0]) {
        desktop().beep();
        if (!desktop().confirm(this, QStringLiteral("変更仕分処理を実行してもよいですか？"),
                               QStringLiteral("一度変更したファイル名やディレクトリを元に戻す事はできません。"),
                               QStringLiteral("実行する")))
            return;
    }
    m_run = readSettings();
    m_failures.clear();
    // The run works in the folder it opened, whatever happens to its path.
    m_folder = std::move(folder);
    m_rowStates.assign(static_cast<size_t>(m_beforeRows->rowCount()), RowState::Missing);
    // The counters tell of this run only, not of the one before.
    TotalText[3]->setText(QStringLiteral("　作成フォルダ数：0"));
    TotalText[4]->setText(QStringLiteral("　削除ファイル数：0"));
    // -1 means that no renamed rows are waiting to be shown; likewise below, no open move target
    // and no pending percentage.
    m_changedFrom = -1;
    m_renamed = 0;
    m_plan = FolderPlan();
    m_movedInto.clear();
    m_moveTargetIndex = -1;
    m_pendingPercent = -1;
    m_pendingStatus.clear();

    const int period = periodFor(a->TimerSpeed);
    Enabled(0);
    for (QTimer *timer : {&Step1Timer, &Step2Timer, &Step3Timer, &Step4Timer, &Step5Timer})
        timer->setInterval(period);
    DropCanvas->setDropStatus(2);
    look::setTextColour(StatusLabel, QColor(0, 200, 0));
    // A range of 0 to 0 shows a busy bar until flushProgress has a percentage.
    StatusBar->setRange(0, 0);
    StatusBar->show();
    StatusWheel->show();
    fList.clear();
    StepCanvas->setStep(1);
    StepID = 0;
    // showProgress reads the elapsed time, so the clock has to run before the first tick.
    m_shownAt.start();
    Step1Timer.start();
}

// Locks the window for a run with 0 and unlocks it with 1. The start button and the start menu
// item are only switched off here, so unlocking does not bring them back.
void MainWindow::Enabled(int state)
{
    const bool on = state == 1;
    DropCanvas->setEnabled(on);
    if (!on)
        ReNameButton[0]->setEnabled(false);
    ReNameButton[1]->setEnabled(on);
    MenuGroup[1]->setEnabled(on);
    MenuGroup[2]->setEnabled(on);
    if (!on)
        m_menu->FileStart->setEnabled(false);
    for (QAction *item : {m_menu->FileOpen, m_menu->FileReset, m_menu->AppleAbout, m_menu->FilePref,
                          m_menu->HelpLink, m_menu->HelpGuide})
        item->setEnabled(on);
}

// Only the latest value and text are kept, so ticks less than 50 ms after the last flush may not
// reach the screen. Steps 1 to 4 therefore flush when they close.
void MainWindow::showProgress(int value, const QString &status)
{
    m_pendingPercent = value;
    m_pendingStatus = status;
    // Repainting the bar on every tick would cost more than the tick's work.
    if (m_shownAt.elapsed() >= 50)
        flushProgress();
}

void MainWindow::flushProgress()
{
    m_shownAt.restart();
    // Reports the rows renamed since the last flush as one range; rows in between that failed are
    // covered too.
    if (m_changedFrom >= 0) {
        AfterList->rows()->resultsChanged(m_changedFrom, m_changedTo);
        m_changedFrom = -1;
    }
    if (m_pendingPercent < 0)
        return;
    if (StatusBar->maximum() != 100)
        StatusBar->setRange(0, 100);
    if (StatusBar->value() != m_pendingPercent)
        StatusBar->setValue(m_pendingPercent);
    if (StatusLabel->text() != m_pendingStatus)
        StatusLabel->setText(m_pendingStatus);
    m_pendingPercent = -1;
}

// Only one step timer runs between ticks, so remembering that one is enough. StepID is left alone,
// and resumeRun carries on with the row that was next. A second pause finds no active timer and
// keeps the one remembered.
void MainWindow::pauseRun()
{
    for (QTimer *timer : {&Step1Timer, &Step2Timer, &Step3Timer, &Step4Timer, &Step5Timer}) {
        if (timer->isActive()) {
            timer->stop();
            m_pausedStep = timer;
        }
    }
}

void MainWindow::resumeRun()
{
    if (m_pausedStep)
        m_pausedStep->start();
    m_pausedStep = nullptr;
}

// Sets StepID before the next step can read it. Ticks arrive through the event loop, so having
// both timers active within this call runs neither step. Callers return right after it, as StepID
// no longer belongs to them.
void MainWindow::handOver(QTimer &from, QTimer &to, int step, int firstId)
{
    StepID = firstId;
    to.start();
    StepCanvas->setStep(step);
    from.stop();
}

// Handles one source row per tick: the outcome of collectRow goes into m_rowStates, and a deleted
// row is marked in the list, where closeStep1 counts the marks.
void MainWindow::Step1Timer_Action()
{
    const int last = m_beforeRows->rowCount() - 1;
    if (last < 0) {
        closeStep1();
        return;
    }
    if (m_folder.isOpen()) {
        const RowState state = collectRow(m_beforeRows->row(StepID), m_run, m_folder, m_failures);
        m_rowStates[static_cast<size_t>(StepID)] = state;
        if (state == RowState::Deleted)
            m_beforeRows->markDeleted(StepID);
    }
    if (StepID == last) {
        closeStep1();
        return;
    }
    // StepID is the next row from here on: with 5 rows the bar reads 100 once four are done.
    ++StepID;
    showProgress(percent(StepID, last), m_run.deleteOn
                                            ? QStringLiteral("ステータス：ファイル情報を収集し、該当ファイルを削除中です...")
                                            : QStringLiteral("ステータス：ファイル情報を収集しています..."));
}

void MainWindow::closeStep1()
{
    flushProgress();
    // A digit count other than 1 to 5 keeps the pattern in use before.
    keta = ketaFor(m_run.digits, keta);
    ReNameButton[0]->setEnabled(false);
    int deleted = 0;
    for (const SourceRow &row : m_beforeRows->rows()) {
        if (!row[SourceRow::DeleteMark].isEmpty())
            ++deleted;
    }
    // Written only when something was deleted, as the count grows.
    if (deleted > 0)
        TotalText[4]->setText(QStringLiteral("　削除ファイル数：") + QString::number(deleted));
    // From here on StepID counts result rows, not source rows.
    AfterList->rows()->setResults(collectResults(m_beforeRows->rows(), m_rowStates));
    handOver(Step1Timer, Step2Timer, 2, 0);
}

void MainWindow::Step2Timer_Action()
{
    std::vector<ResultRow> &results = AfterList->rows()->results();
    const int last = static_cast<int>(results.size()) - 1;
    if (last < 0) {
        closeStep2();
        return;
    }
    ResultRow &row = results[static_cast<size_t>(StepID)];
    // With start 10 the third row gets 12. A failed row uses up its number, so the numbers of the
    // others do not depend on it.
    const FileResult renamed = renameRow(row, StepID + leadingNumber(m_run.start), m_run, keta, m_folder);
    if (renamed.ok) {
        ++m_renamed;
        // Shown with the progress, not on every tick.
        if (m_changedFrom < 0)
            m_changedFrom = StepID;
        m_changedTo = StepID;
    } else {
        m_failures.push_back({row[ResultRow::OldName], renamed.reason});
    }
    if (StepID == last) {
        closeStep2();
        return;
    }
    ++StepID;
    showProgress(percent(StepID, last), QStringLiteral("ステータス：ファイル名を変更しています..."));
}

void MainWindow::closeStep2()
{
    flushProgress();
    if (m_run.makeFolders) {
        const std::vector<ResultRow> &results = AfterList->rows()->results();
        // Planned only now because grouping 0 goes by the first characters of the names after
        // renaming.
        m_plan = FolderCount(results, m_run.grouping, static_cast<int>(leadingNumber(m_run.countText)),
                             leadingNumber(m_run.start), m_run.order, m_run.countText);
        fList = m_plan.names;
        fCount = static_cast<int>(fList.size());
        // Both lists run parallel to fList: whether folder k can be moved into, and which rows
        // went there.
        m_folderReady.assign(static_cast<size_t>(fCount), 0);
        m_movedInto.assign(static_cast<size_t>(fCount), {});
        // With no folder names at all there is nothing to create or move.
        if (fCount > 0) {
            handOver(Step2Timer, Step3Timer, 3, 0);
            return;
        }
    }
    handOver(Step2Timer, Step5Timer, 5, 1);
}

// Runs only with at least one folder in the plan, so fList[k] exists. A folder that cannot be used
// stays 0 in m_folderReady, and step 4 leaves its rows where they are.
void MainWindow::Step3Timer_Action()
{
    const int k = StepID;
    const QString &name = fList[k];
    if (!name.isEmpty()) {
        const FileResult made = m_folder.makeFolder(name);
        // A folder of that name already there is used as it is; a file or
        // a link of that name is not a folder to move into.
        if (made.ok || m_folder.isRealFolder(name))
            m_folderReady[static_cast<size_t>(k)] = 1;
        else
            m_failures.push_back({name, made.reason});
    }
    if (k == fCount - 1) {
        flushProgress();
        handOver(Step3Timer, Step4Timer, 4, 0);
        return;
    }
    ++StepID;
    showProgress(percent(StepID, fCount - 1), QStringLiteral("ステータス：フォルダを作成しています..."));
}

// Moves one row per tick into its folder. A row stays in place when it has no folder, when that
// folder is not ready, when it is flagged as replaced or when it bears the folder's own name.
void MainWindow::Step4Timer_Action()
{
    const std::vector<ResultRow> &results = AfterList->rows()->results();
    const int last = static_cast<int>(results.size()) - 1;
    const int r = StepID;
    if (r <= last) {
        const ResultRow &row = results[static_cast<size_t>(r)];
        const int k = folderOfRow(m_plan, row, r, m_run.grouping, static_cast<int>(leadingNumber(m_run.countText)));
        // An entry that is itself the folder of its group stays where it is.
        if (k >= 0 && m_folderReady[static_cast<size_t>(k)] && !row.replaced && row[ResultRow::Name] != fList[k]) {
            const QString &name = row[ResultRow::Name];
            // Consecutive rows mostly share their folder: it stays open, as
            // long as it is still the entry of that name in the folder.
            if (k != m_moveTargetIndex || !m_folder.holds(fList[k], m_moveTarget)) {
                // m_moveTargetOpened keeps the outcome of the opening, so rows that reuse the
                // target see the same result.
                m_moveTarget = m_folder.sub(fList[k], m_moveTargetOpened);
                m_moveTargetIndex = k;
            }
            FileResult moved = m_moveTargetOpened;
            // Each stage runs only if the one before succeeded, so the reason noted is the first
            // failure. The entry is checked against its listed identity just before it is moved.
            if (moved.ok)
                moved = checkListedEntry(m_folder, name, row.identity);
            if (moved.ok)
                moved = m_folder.moveInto(name, m_moveTarget);
            if (moved.ok)
                m_movedInto[static_cast<size_t>(k)].push_back(r);
            else
                m_failures.push_back({name, moved.reason});
        }
    }
    // The comparison also closes the step for an empty list, where last is -1.
    if (r >= last) {
        flushProgress();
        // The folders there were to move into: made now, or found in place.
        const auto ready = std::count(m_folderReady.begin(), m_folderReady.end(), 1);
        TotalText[3]->setText(QStringLiteral("　作成フォルダ数：") + countText(ready));
        handOver(Step4Timer, Step5Timer, 5, 1);
        return;
    }
    ++StepID;
    showProgress(percent(StepID, last), QStringLiteral("ステータス：ファイルを移動しています..."));
}

// Numbers the moved rows afresh in each folder, in the order they were moved. It runs in one go
// without returning to the event loop and needs m_folder still open to reach the subfolders.
void MainWindow::renamePerFolder()
{
    StatusLabel->setText(QStringLiteral("ステータス：ファイル名を再変更しています..."));
    // Painted at once, since the loop below keeps the event loop from doing it.
    StatusLabel->repaint();
    std::vector<ResultRow> &results = AfterList->rows()->results();
    const std::int64_t start = leadingNumber(m_run.start);
    for (int k = 0; k < fCount; ++k) {
        const std::vector<int> &moved = m_movedInto[static_cast<size_t>(k)];
        if (moved.empty())
            continue;
        FileResult opened;
        const OpenFolder folder = m_folder.sub(fList[k], opened);
        std::int64_t i = 1;
        for (int r : moved) {
            ResultRow &row = results[static_cast<size_t>(r)];
            // The first moved row gets the start number itself: with start 10, i = 1 gives 10 and
            // i = 2 gives 11. If the folder did not open, each of its moved rows is listed with
            // that reason.
            const FileResult renamed = opened.ok ? renameRow(row, i + start - 1, m_run, keta, folder) : opened;
            if (!renamed.ok)
                m_failures.push_back({row[ResultRow::Name], renamed.reason});
            ++i;
        }
    }
    if (!results.empty())
        AfterList->rows()->resultsChanged(0, static_cast<int>(results.size()) - 1);
    StatusLabel->setText(QStringLiteral("ステータス：完了"));
}

void MainWindow::Step5Timer_Action()
{
    complete();
}

void MainWindow::complete()
{
    App *a = app();
    const int rows = static_cast<int>(AfterList->rows()->results().size());
    TotalText[2]->setText(QStringLiteral("変更済ファイル数：") + countText(m_renamed));
    desktop().beep();
    // f is left empty when nothing exists at the path any more; the folder is then neither opened
    // nor its first row selected.
    f = fs::lookUp(path).ok ? path : QString();
    if (!f.isEmpty() && rows > 0) {
        // Opening the folder takes the place of the closing message, which also gives way when
        // there are failures to report below.
        if (a->PrefState[1])
            desktop().openUrl(QUrl::fromLocalFile(path));
        else if (a->PrefState[0] && m_failures.empty())
            desktop().caution(this, QStringLiteral("変更仕分処理が終了しました。"),
                              QStringLiteral("フォルダを開き確認してください。"), QString());
    }
    if (!f.isEmpty() && rows > 0 && !a->PrefState[1]) {
        AfterList->setFocus();
        AfterList->setCurrentIndex(AfterList->rows()->index(0, 0));
    }
    StepCanvas->setStep(0);
    Step5Timer.stop();
    DropCanvas->setDropStatus(1);
    StatusBar->hide();
    StatusWheel->hide();
    StatusLabel->setText(QStringLiteral("ステータス：完了"));
    look::setTextColour(StatusLabel, look::black);
    // renamePerFolder below reads m_run, not the controls, so unlocking them first does not affect
    // its names.
    Enabled(1);
    if (m_run.makeFolders && m_run.order == 1)
        renamePerFolder();
    // Released only now, as renamePerFolder opens the subfolders through m_folder.
    m_folder = OpenFolder();
    m_moveTarget = OpenFolder();
    // A failure is never passed over in silence, whatever the preferences say.
    if (!m_failures.empty()) {
        QStringList lines;
        for (const Failure &failure : m_failures)
            lines << failure.name + QStringLiteral("：") + failure.reason;
        desktop().caution(this, QStringLiteral("処理できなかった項目があります。"),
                          QStringLiteral("失敗した項目：%1 件").arg(m_failures.size()), lines.join(QLatin1Char('\n')));
    }
    AfterList->scanDir(f);
}

// Clears the lists and puts the controls back to their defaults; declining the question leaves
// everything as it was.
void MainWindow::resetJob()
{
    if (app()->PrefState[0]) {
        desktop().beep();
        if (!desktop().confirm(this, QStringLiteral("リセットを実行してもよいですか？"),
                               QStringLiteral("全リスト及びメニュー設定項目がリセットされます。"),
                               QStringLiteral("リセットする")))
            return;
    }
    f.clear();
    fList.clear();
    StatusLabel->setText(QStringLiteral("ステータス：停止"));
    look::setTextColour(StatusLabel, look::black);
    m_beforeRows->clear();
    AfterList->clearRows();
    ReNameButton[0]->setEnabled(false);
    for (QAction *item : {m_menu->FileExport, m_menu->FileStart, m_menu->FileReset})
        item->setEnabled(false);
    for (QComboBox *p : SortPopup) {
        p->setEnabled(false);
        p->setCurrentIndex(0);
    }
    for (QCheckBox *c : MenuCheck)
        c->setChecked(false);
    for (QComboBox *p : MenuPopup)
        p->setCurrentIndex(0);
    NameField[0]->setText(QStringLiteral("名称未設定ファイル"));
    NameField[1]->clear();
    // With the fields below, numbering starts at 0 with one digit, and the grouping count is 5.
    NameField[2]->setText(QStringLiteral("0"));
    NameField[3]->clear();
    NameField[4]->setText(QStringLiteral("5"));
    NameField[5]->clear();
    NameField[5]->setEnabled(false);
    // keta is not touched here; closeStep1 derives it from this text in the next run.
    cText[3]->setText(QStringLiteral("1"));
    for (QLabel *label : {cText[12], cText[13], TotalText[0]})
        look::setTextColour(label, look::grey);
    TotalText[0]->setText(QStringLiteral("フォルダパス：-"));
    TotalText[1]->setText(QStringLiteral("変更前ファイル数：0"));
    TotalText[2]->setText(QStringLiteral("変更済ファイル数：0"));
    TotalText[3]->setText(QStringLiteral("　作成フォルダ数：0"));
    TotalText[4]->setText(QStringLiteral("　削除ファイル数：0"));
    fNameChange(QStringLiteral("t"));
    StepCanvas->setStep(0);
    DropCanvas->setDropStatus(0);
}
