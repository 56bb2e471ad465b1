// Whole runs through the window: what ends up on disk, what the counters and
// dialogs say, and what the window shows during and after a run.

#include "TestSupport.h"
#include "core/journal/RunJournal.h"

#include "core/platform/Trash.h"

#include "gui/app/MenuBar.h"
#include "gui/widgets/DropZone.h"
#include "gui/models/SourceListModel.h"
#include "gui/widgets/StepIndicator.h"
#include "gui/widgets/Look.h"
#include "gui/models/DirTreeModel.h"
#include "gui/widgets/FolderTreeList.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>

#include <atomic>

using namespace testing;

// Each test makes a folder on disk, hands it to the window with takeIn(), sets the job up through
// the widgets as a user would, runs it to the end and then compares the disk, the labels and the
// recorded dialogs. All tests share one program and one window, started in initTestCase(), so
// init() and cleanup() have to bring both back to an empty job between tests. Dialogs and opened
// folders go to the fake desktop, which records them and gives the answers a test has put there.
// Settings outlast a new intake but not a reset, and several tests build their second run on that.
class RunTest : public QObject
{
    Q_OBJECT

    FakeDesktop m_desktop;
    // Null until initTestCase() has started the program. The helpers below dereference it
    // unchecked, so none of them may be used earlier.
    App *m_app = nullptr;
    MainWindow *w = nullptr;
    CaseFolders m_folders;

    MenuBar &menu() const { return m_app->menuBar(); }

    // The namespace has to be written out: inside the class this member hides the function of the
    // same name, and a plain call with three arguments would not compile.
    void takeIn(const QString &folder) { testing::takeIn(m_app, m_desktop, folder); }

    // False means that the run did not come to its end, so each call belongs in a QVERIFY. Tests
    // of a run that must not begin call startRun() directly instead, as there is no end to wait
    // for.
    bool run() { return runToEnd(w); }

    // Walks the tree by node index and not by what is unfolded on the screen, so the names come in
    // the order of the nodes, the taken-in folder itself first.
    QStringList treeNames() const
    {
        QStringList names;
        const FolderTree &tree = lists(w).resultList()->rows()->tree();
        for (int i = 0; i < tree.nodeLimit(); ++i)
            names << tree.nameOf(i);
        return names;
    }

private slots:
    // The fake desktop is set before the program starts, so that the start already runs against
    // it.
    void initTestCase()
    {
        setDesktop(&m_desktop);
        w = startQuillet(m_app);
        QVERIFY(w);
    }

    // Dialogs are switched off before resetJob(), because with them on the reset asks first and a
    // "no" would keep the old job. The desktop's answers are not touched here: a test that turns
    // dialogs on sets its own.
    void init()
    {
        m_app->showDialogs = false;
        m_app->openFolderAfterRun = false;
        m_app->runSpeed = FastSpeed;
        m_desktop.cautions.clear();
        m_desktop.confirmations.clear();
        m_desktop.opened.clear();
        m_app->showDialogs = false;
        w->resetJob();
    }

    // A test that failed with its run going leaves no run behind.
    void cleanup() { endRunAndReset(m_app); }

    void newBaseNameWithNumbers()
    {
        const QString folder = m_folders.fresh({{"a.jpg", "A"}, {"b.png", "B"}, {"c.jpg", "C"}});
        takeIn(folder);
        panel(w).newBaseCheck()->click();
        panel(w).newBaseField()->setText(QStringLiteral("photo"));
        // The number is one digit wide to begin with and each moreDigits() adds one, so two calls
        // write 1 as 001. Each file keeps its own extension, which makes b.png photo002.png.
        panel(w).startField()->setText(QStringLiteral("1"));
        panel(w).moreDigits();
        panel(w).moreDigits();
        QVERIFY(run());

        QCOMPARE(listing(folder), (QStringList{"photo001.jpg", "photo002.png", "photo003.jpg"}));
        // The content shows that the second number went to the second file; the listing alone
        // would look the same if two files had changed places.
        QCOMPARE(readFile(folder + QStringLiteral("/photo002.png")), QByteArray("B"));
        QCOMPARE(runPage(w).stepTimer().interval(), 0); // fast: as fast as the timer goes
        QCOMPARE(runStatus(w).renamedCount()->text(), QStringLiteral("変更済ファイル数：3"));
        // The full-width space at the front is part of the label's text and must stay in the
        // comparison.
        QCOMPARE(runStatus(w).deletedCount()->text(), QStringLiteral("　削除ファイル数：0"));
        QCOMPARE(runStatus(w).statusLabel()->text(), QStringLiteral("ステータス：完了"));
        QCOMPARE(look::textColour(runStatus(w).statusLabel()), look::black);
        QCOMPARE(runStatus(w).stepLamps()->step(), 0);
        // The drop zone's status is 1 after a run, 2 while one works and 0 after a reset; the
        // tests of the lock and of the reset check the other two.
        QCOMPARE(runStatus(w).dropZone()->dropStatus(), 1);
        QVERIFY(!runStatus(w).progressBar()->isVisible());
        QVERIFY(m_desktop.cautions.isEmpty());
        // A new run needs a new intake; everything else is open again.
        QVERIFY(!runStatus(w).runButton()->isEnabled());
        QVERIFY(!menu().runAction->isEnabled());
        QVERIFY(runStatus(w).resetButton()->isEnabled());
        for (QAction *a : {menu().openAction, menu().resetAction, menu().exportAction, menu().aboutAction, menu().preferencesAction,
                           menu().homePageAction, menu().userGuideAction})
            QVERIFY(a->isEnabled());
        // The result list now shows the folder as a tree.
        QCOMPARE(treeNames(), (QStringList{QFileInfo(folder).fileName(), "photo001.jpg", "photo002.png", "photo003.jpg"}));
    }

    // Each run leaves a journal that ends when the run does; when no
    // journal can be made, the run does not begin and says why.
    void aRunKeepsAJournal()
    {
        const QString journals = journalFolder();
        const QString folder = m_folders.fresh({{"a.jpg", "A"}});
        takeIn(folder);
        panel(w).newBaseCheck()->click();
        panel(w).newBaseField()->setText(QStringLiteral("photo"));
        QVERIFY(run());
        // Journals of earlier runs may lie in the same folder. The last one by name is taken for
        // this run's, so the check rests on names that sort in the order they were made.
        const QStringList made = QDir(journals).entryList(QDir::Files, QDir::Name);
        QVERIFY(!made.isEmpty());
        const QByteArray journal = readFile(journals + QLatin1Char('/') + made.last());
        // With neither a start number nor more digits set, numbering begins at 0 with one digit,
        // hence photo0.jpg. The line break in front pins the entry to the start of a line, and the
        // blank at the end shows that another field follows the new name.
        QVERIFY(journal.contains("\nrename - a.jpg photo0.jpg "));
        QVERIFY(journal.endsWith("\nend completed\n"));

        // The journals' folder cannot be made: a file holds its name.
        QVERIFY(QDir(journals).removeRecursively());
        writeFile(journals, "in the way");
        const QString untouched = m_folders.fresh({{"b.jpg", "B"}});
        takeIn(untouched);
        panel(w).newBaseCheck()->click();
        panel(w).newBaseField()->setText(QStringLiteral("photo"));
        // Cleared after the intake, so that the single caution counted below can come from the
        // start alone.
        m_desktop.cautions.clear();
        // startRun() and not run(): the refusal comes before anything begins, and the outcome can
        // be checked as soon as the call returns.
        w->startRun();
        // Removed before the checks, because a failed check leaves the test at once and the file
        // would then keep the runs of later tests from making their journals.
        QFile::remove(journals);
        QVERIFY(!w->runInProgress());
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].message, QStringLiteral("処理の記録を作れません。"));
        QVERIFY(m_desktop.cautions[0].explanation.endsWith(QStringLiteral("何も変更していません。")));
        QCOMPARE(listing(untouched), QStringList{"b.jpg"});
    }

    void numberBeforeOrAfterAsThePreviewShows()
    {
        // A name ending in a slash makes a folder. Folders are numbered in one row with the files
        // and have no extension, so raw becomes 01raw after 00img.jpg.
        const QString folder = m_folders.fresh({{"img.jpg", "1"}, {"raw/", ""}});
        takeIn(folder);
        panel(w).numberingCheck()->click();
        panel(w).moreDigits();
        QCOMPARE(panel(w).preview()->text(), QStringLiteral("00 ファイル名.xxx"));
        QVERIFY(run());
        QCOMPARE(listing(folder), (QStringList{"00img.jpg", "01raw"}));

        // Numbering and the two digits are still set from the first run; just the position
        // changes. The second run therefore adds to the names the first one left: 00img.jpg
        // becomes 00img00.jpg.
        takeIn(folder);
        panel(w).positionPopup()->setCurrentIndex(1);
        QCOMPARE(panel(w).preview()->text(), QStringLiteral("ファイル名 00.xxx"));
        QVERIFY(run());
        QCOMPARE(listing(folder), (QStringList{"00img00.jpg", "01raw01"}));
    }

    void settingsThatChangeNothingLeaveEveryName()
    {
        // These are names that are easily damaged when they are taken apart and put together
        // again: no dot at all, a dot at the very end, several dots, and a folder.
        const QMap<QString, QByteArray> entries{
            {"README", "r"}, {"archive.tar.gz", "t"}, {"name.", "n"}, {"photo.2024.jpg", "p"}, {"raw/", ""}};
        const QString folder = m_folders.fresh(entries);
        takeIn(folder);
        QVERIFY(run());
        QCOMPARE(listing(folder), (QStringList{"README", "archive.tar.gz", "name.", "photo.2024.jpg", "raw"}));
        QVERIFY(m_desktop.cautions.isEmpty());
    }

    void deletesExactlyWhatMatches()
    {
        const QString outside = m_folders.fresh({{"target.txt", "keep me"}});
        // The text is compared with the whole name before the first dot, ignoring case. So
        // img.jpg, IMG.tar.gz and the link img.lnk match "IMG", while IMG_1.jpg does not.
        const QString folder = m_folders.fresh({{"img.jpg", "1"}, {"IMG.tar.gz", "2"}, {"IMG_1.jpg", "3"}, {"notes.txt", "4"}});
        QVERIFY(QFile::link(outside + QStringLiteral("/target.txt"), folder + QStringLiteral("/img.lnk")));
        takeIn(folder);
        panel(w).deleteCheck()->click();
        panel(w).deleteTextField()->setText(QStringLiteral("IMG"));
        QVERIFY(run());

        QCOMPARE(listing(folder), (QStringList{"IMG_1.jpg", "notes.txt"}));
        // The link was deleted as an entry of its own; the file it points to lies outside the
        // folder and must survive.
        QCOMPARE(readFile(outside + QStringLiteral("/target.txt")), QByteArray("keep me"));
        QCOMPARE(runStatus(w).deletedCount()->text(), QStringLiteral("　削除ファイル数：3"));
        // The two entries that stay are counted although no new name was asked for: the counter
        // tells of entries that went through the rename step, not of names that differ.
        QCOMPARE(runStatus(w).renamedCount()->text(), QStringLiteral("変更済ファイル数：2"));
        // Rows of deleted entries are red.
        SourceListModel *rows = lists(w).sourceRows();
        for (int i = 0; i < rows->rowCount(); ++i) {
            // exists() follows a link and is false for one whose target is missing, so a link
            // still in the folder has to be asked for separately before its row counts as gone.
            const bool gone = !QFileInfo(folder + QLatin1Char('/') + rows->row(i).name).exists()
                && !QFileInfo(folder + QLatin1Char('/') + rows->row(i).name).isSymLink();
            QCOMPARE(rows->index(i, 0).data(Qt::ForegroundRole).value<QColor>(), gone ? look::red : look::black);
        }
    }

    // A folder that meets the condition goes to the trash with everything
    // in it, and can be restored from there.
    void aFolderGoesToTheTrashWhole()
    {
        const QString folder = m_folders.fresh({{"old/inside.txt", "x"}, {"new.txt", "z"}});
        const QString trash = QFile::decodeName(fs::homeTrashPath());
        // An empty trash leaves the name "old" free. With an older "old" in it the folder would
        // have to be stored under another name, and the paths checked below would not fit.
        QDir(trash).removeRecursively();
        takeIn(folder);
        panel(w).deleteCheck()->click();
        panel(w).deleteTextField()->setText(QStringLiteral("old"));
        QVERIFY(run());

        QCOMPARE(listing(folder), QStringList{"new.txt"});
        // The trash keeps the entry itself under files and a note of the same name under info; a
        // restore needs both, so both are checked.
        QCOMPARE(readFile(trash + QStringLiteral("/files/old/inside.txt")), QByteArray("x"));
        QVERIFY(QFileInfo::exists(trash + QStringLiteral("/info/old.trashinfo")));
        QCOMPARE(runStatus(w).deletedCount()->text(), QStringLiteral("　削除ファイル数：1"));
        QVERIFY(m_desktop.cautions.isEmpty());
        QVERIFY(QDir(trash).removeRecursively());
    }

    // With no trash to take them, nothing is deleted: the entries stay,
    // are neither marked nor renamed, and the failure dialog says why.
    void aFailedDeleteIsReportedAndLeavesTheEntryAlone()
    {
        const QString folder = m_folders.fresh({{"old/inside.txt", "x"}, {"old.txt", "y"}, {"new.txt", "z"}});
        const QString trash = QFile::decodeName(fs::homeTrashPath());
        QDir(trash).removeRecursively();
        // A plain file in the trash's place means that the trash folder can be neither made nor
        // entered, so every move to it fails.
        writeFile(trash, "not a folder");
        takeIn(folder);
        panel(w).deleteCheck()->click();
        panel(w).deleteTextField()->setText(QStringLiteral("old"));
        // The new extension is there to show that an entry whose deletion failed is left out of
        // the renaming too: new.txt becomes new.bak, old.txt keeps its name.
        panel(w).newExtensionCheck()->click();
        panel(w).extensionField()->setText(QStringLiteral("bak"));
        QVERIFY(run());
        // Taken away before the checks, since a failed one would leave it in the way of the next
        // test that deletes something.
        QFile::remove(trash);

        QCOMPARE(listing(folder), (QStringList{"new.bak", "old", "old.txt"}));
        QCOMPARE(readFile(folder + QStringLiteral("/old/inside.txt")), QByteArray("x"));
        QCOMPARE(runStatus(w).deletedCount()->text(), QStringLiteral("　削除ファイル数：0"));
        // init() has switched dialogs off and the caution still comes: that setting silences
        // questions and the completion message, not failures.
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].message, QStringLiteral("処理できなかった項目があります。"));
        // The two are the folder old and the file old.txt; inside.txt is not an item of its own,
        // as the folder is moved whole.
        QCOMPARE(m_desktop.cautions[0].explanation, QStringLiteral("失敗した項目：2 件"));
        QVERIFY2(m_desktop.cautions[0].details.startsWith(QStringLiteral("old：ゴミ箱に移せません（")),
                 qPrintable(m_desktop.cautions[0].details));
        QCOMPARE(look::textColour(displayBar(w).folderPathLabel()), look::black);
        // Pins the row first, so that the colour checked next is known to belong to an entry that
        // matched and could not be deleted.
        QCOMPARE(lists(w).sourceRows()->row(1).name, QStringLiteral("old"));
        QCOMPARE(lists(w).sourceRows()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), look::black);
    }

    void aTakenNameIsNeverReplaced()
    {
        // Both files want the name a.txt. The first one, a.jpg, gets it; a.png then finds it
        // taken, keeps its old name and counts as the one failure.
        const QString folder = m_folders.fresh({{"a.jpg", "JPEG"}, {"a.png", "PNG"}});
        takeIn(folder);
        panel(w).newExtensionCheck()->click();
        panel(w).extensionField()->setText(QStringLiteral("txt"));
        m_app->showDialogs = true;
        // One "yes", used up by the question before the run.
        m_desktop.answers = {true};
        QVERIFY(run());

        QCOMPARE(listing(folder), (QStringList{"a.png", "a.txt"}));
        QCOMPARE(readFile(folder + QStringLiteral("/a.txt")), QByteArray("JPEG"));
        QCOMPARE(readFile(folder + QStringLiteral("/a.png")), QByteArray("PNG"));
        QCOMPARE(runStatus(w).renamedCount()->text(), QStringLiteral("変更済ファイル数：1"));
        // The failure dialog takes the place of the completion dialog.
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].explanation, QStringLiteral("失敗した項目：1 件"));
    }

    void namesThatLeaveTheFolderAreRefused()
    {
        const QString folder = m_folders.fresh({{"a.jpg", "1"}, {"b.jpg", "2"}});
        // Taken after the test's folder is made, so that folder is in the list, and a file that
        // slipped out as ../x would show up as a difference afterwards.
        const QStringList parent = listing(QFileInfo(folder).path());
        takeIn(folder);
        panel(w).newBaseCheck()->click();
        panel(w).newBaseField()->setText(QStringLiteral("../x"));
        // The run is not refused as a whole: it goes to its end, and each item fails by itself,
        // which gives the two failures counted below.
        QVERIFY(run());
        QCOMPARE(listing(folder), (QStringList{"a.jpg", "b.jpg"}));
        QCOMPARE(listing(QFileInfo(folder).path()), parent);
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].explanation, QStringLiteral("失敗した項目：2 件"));
    }

    // Control characters typed or pasted into a field make names that
    // every listing and script mishandles: refused like "/".
    void namesWithControlCharactersAreRefused_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("tab") << QStringLiteral("x\ty");
        QTest::newRow("newline") << QStringLiteral("x\ny");
        // A hex escape takes in every hex digit that follows it. The y ends it here; a letter from
        // a to f in that place would become part of the character.
        QTest::newRow("SOH") << QStringLiteral("x\x01y");
        QTest::newRow("DEL") << QStringLiteral("x\x7fy");
    }
    void namesWithControlCharactersAreRefused()
    {
        QFETCH(QString, base);
        const QString folder = m_folders.fresh({{"a.jpg", "1"}, {"b.jpg", "2"}});
        takeIn(folder);
        panel(w).newBaseCheck()->click();
        panel(w).newBaseField()->setText(base);
        QVERIFY(run());
        QCOMPARE(listing(folder), (QStringList{"a.jpg", "b.jpg"}));
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].explanation, QStringLiteral("失敗した項目：2 件"));
        // A counter with nothing to tell shows no number after the colon, not even a 0.
        QCOMPARE(runStatus(w).renamedCount()->text(), QStringLiteral("変更済ファイル数："));
    }

    void emptyRunsEndNormally()
    {
        const QString dots = m_folders.fresh({{".DS_Store", "x"}});
        takeIn(dots);
        // Set after init() has chosen the fast pace. The timer keeps its interval when the run is
        // over, so the slow pace of 200 can still be read then; fast gives 0 and standard 100.
        m_app->runSpeed = SlowSpeed;
        QVERIFY(run());
        QCOMPARE(runPage(w).stepTimer().interval(), 200);
        m_app->runSpeed = FastSpeed;
        QCOMPARE(runStatus(w).statusLabel()->text(), QStringLiteral("ステータス：完了"));
        QCOMPARE(listing(dots), QStringList{".DS_Store"});

        const QString all = m_folders.fresh({{"a.txt", "1"}, {"b.txt", "2"}});
        takeIn(all);
        panel(w).deleteCheck()->click();
        panel(w).deleteRelationPopup()->setCurrentIndex(2); // contains the empty text: everything
        // Renaming is asked for as well, so that its step is reached with every entry already
        // deleted.
        panel(w).newBaseCheck()->click();
        QVERIFY(run());
        // The condition matches everything in the folder, but the folder itself is not an entry
        // and has to stay.
        QVERIFY(QFileInfo(all).isDir());
        QCOMPARE(listing(all), QStringList());
        QCOMPARE(runStatus(w).renamedCount()->text(), QStringLiteral("変更済ファイル数："));
        QCOMPARE(runStatus(w).deletedCount()->text(), QStringLiteral("　削除ファイル数：2"));
        QVERIFY(m_desktop.cautions.isEmpty());
    }

    // Two runs in one window, no reset between them: each counter tells
    // of the second run alone, also one the second run has nothing for.
    void aSecondRunCountsForItself()
    {
        // The first run leaves a number in each counter: old.txt is deleted, and a.jpg and b.png
        // get a folder each. The second run has nothing to delete or to group, so a number left
        // over would show.
        takeIn(m_folders.fresh({{"old.txt", "1"}, {"a.jpg", "2"}, {"b.png", "3"}}));
        panel(w).deleteCheck()->click();
        panel(w).deleteTextField()->setText(QStringLiteral("old"));
        panel(w).makeFoldersCheck()->click();
        panel(w).groupingPopup()->setCurrentIndex(1); // a folder per extension
        QVERIFY(run());
        QCOMPARE(runStatus(w).deletedCount()->text(), QStringLiteral("　削除ファイル数：1"));
        QCOMPARE(runStatus(w).foldersMadeCount()->text(), QStringLiteral("　作成フォルダ数：2"));

        const QString second = m_folders.fresh({{"c.jpg", "4"}});
        takeIn(second);
        // The settings outlast the intake, and click() toggles: without the look at isChecked() a
        // box that is already off would be switched on.
        for (QCheckBox *check : {panel(w).deleteCheck(), panel(w).makeFoldersCheck()})
            if (check->isChecked())
                check->click();
        panel(w).newExtensionCheck()->click();
        panel(w).extensionField()->setText(QStringLiteral("jpeg"));
        QVERIFY(run());
        QCOMPARE(listing(second), QStringList{"c.jpeg"});
        QCOMPARE(runStatus(w).deletedCount()->text(), QStringLiteral("　削除ファイル数：0"));
        QCOMPARE(runStatus(w).foldersMadeCount()->text(), QStringLiteral("　作成フォルダ数：0"));
        QCOMPARE(runStatus(w).renamedCount()->text(), QStringLiteral("変更済ファイル数：1"));
    }

    void theWindowIsLockedWhileARunWorks()
    {
        const QString folder = m_folders.fresh({{"1.txt", ""}, {"2.txt", ""}, {"3.txt", ""}, {"4.txt", ""}});
        takeIn(folder);
        // At the fast pace the states checked below could pass too quickly to be seen; the
        // standard one holds each step long enough.
        m_app->runSpeed = StandardSpeed;
        // Returns with the run still going, so the checks that follow see the locked window before
        // the event loop has turned again.
        w->startRun();
        QVERIFY(!runStatus(w).dropZone()->isEnabled());
        QVERIFY(!runStatus(w).runButton()->isEnabled());
        QVERIFY(!runStatus(w).resetButton()->isEnabled());
        QVERIFY(!panel(w).settingsGroup()->isEnabled());
        QVERIFY(!displayBar(w).bar()->isEnabled());
        for (QAction *a : {menu().openAction, menu().runAction, menu().resetAction, menu().aboutAction, menu().preferencesAction,
                           menu().homePageAction, menu().userGuideAction})
            QVERIFY(!a->isEnabled());
        QVERIFY(menu().exportAction->isEnabled());
        QVERIFY(menu().quitAction->isEnabled());
        QCOMPARE(look::textColour(runStatus(w).statusLabel()), QColor(0, 200, 0));
        QVERIFY(runStatus(w).progressBar()->isVisible());
        // A progress bar whose minimum and maximum are both 0 shows that work is going on without
        // saying how much.
        QCOMPARE(runStatus(w).progressBar()->maximum(), 0);
        QCOMPARE(runStatus(w).stepLamps()->step(), 1);
        QCOMPARE(runStatus(w).dropZone()->dropStatus(), 2);
        QCOMPARE(runPage(w).stepTimer().interval(), 100);
        // The waiting form of the comparison keeps the event loop turning, which the step timer
        // needs; a plain comparison would fail, as no step could follow.
        QTRY_COMPARE_WITH_TIMEOUT(runStatus(w).stepLamps()->step(), 2, 3000);
        // Every step ticks at the one pace.
        QCOMPARE(runPage(w).stepTimer().interval(), 100);
        // Without folders the indicator jumps from two lamps to five.
        QTRY_COMPARE_WITH_TIMEOUT(runStatus(w).stepLamps()->step(), 5, 3000);
        // The drop zone opens again when the run is over, so it serves as the sign of the end
        // here.
        QTRY_VERIFY_WITH_TIMEOUT(runStatus(w).dropZone()->isEnabled(), 3000);
        QVERIFY(!runPage(w).stepTimer().isActive());
    }


    // A rename the disk keeps waiting leaves the window answering: it shows
    // the run's table as it is meanwhile, and the run goes on from there.
    void theWindowAnswersWhileTheDiskKeepsARenameWaiting()
    {
        // The run is stopped just before its second rename. At that moment the first file is
        // photo1.jpg and the second still b.jpg, and the window must be able to show exactly this.
        const QString folder = m_folders.fresh({{"a.jpg", "A"}, {"b.jpg", "B"}, {"c.jpg", "C"}});
        takeIn(folder);
        panel(w).newBaseCheck()->click();
        panel(w).newBaseField()->setText(QStringLiteral("photo"));
        panel(w).startField()->setText(QStringLiteral("1"));
        // Set on the run's thread and read on the window's, hence atomic. The plain bool below is
        // written before the run ends and read after the end has been seen.
        std::atomic<bool> waiting = false;
        // Declared before the guard that ends the run: locals go in reverse order, so the guard
        // lets the thread go and finishes the run while the semaphore and the flags still exist.
        QSemaphore windowTurned;
        bool answered = false;
        // Called on the run's thread ahead of each item, counted from 0, so item 1 is b.jpg.
        // Anything but that rename returns at once and is not held up.
        runPage(w).setBeforeItem([&](RunStep step, int item) {
            if (step != RunStep::Rename || item != 1)
                return;
            waiting = true;
            // Waits five seconds at most. A window that is blocked by the rename cannot release
            // the semaphore, so the wait runs out, answered stays false and the test fails instead
            // of hanging.
            answered = windowTurned.tryAcquire(1, 5000);
        });
        // A failed check returns with the run's thread waiting on these.
        const RunEndsHere runEnds(m_app, [&] { windowTurned.release(); });
        w->startRun();
        QVERIFY(QTest::qWaitFor([&] { return waiting.load(); }, 5000));
        const QAbstractItemModel *table = lists(w).resultTable()->model();
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->index(0, 0).data().toString(), QStringLiteral("photo1.jpg"));
        QCOMPARE(table->index(1, 0).data().toString(), QStringLiteral("b.jpg"));
        // Shows that the rows above were read in the middle of the run and not after it.
        QVERIFY(w->runInProgress());
        // The run goes on from b.jpg, and its end is then awaited with the event loop turning.
        windowTurned.release();
        QVERIFY(QTest::qWaitFor([&] { return !w->runInProgress(); }, 10000));
        QVERIFY(answered);
        QCOMPARE(listing(folder), (QStringList{"photo1.jpg", "photo2.jpg", "photo3.jpg"}));
        QCOMPARE(readFile(folder + QStringLiteral("/photo2.jpg")), QByteArray("B"));
    }
    // A folder taken in after a run takes the run's rows' place: none of
    // them is held beside the new ones.
    void aNewIntakeLetsTheLastRunsRowsGo()
    {
        takeIn(m_folders.fresh({{"a.jpg", "A"}, {"b.jpg", "B"}}));
        panel(w).newBaseCheck()->click();
        panel(w).newBaseField()->setText(QStringLiteral("photo"));
        QVERIFY(run());
        // A weak pointer watches the rows without keeping them alive; a shared one held here would
        // itself make the check at the end fail.
        const std::weak_ptr<const SourceListModel::Rows> runRows = lists(w).sourceRows()->sharedRows();
        takeIn(m_folders.fresh({{"c.jpg", "C"}}));
        QCOMPARE(lists(w).sourceRows()->rowCount(), 1);
        // Tried again for a while, because an owner may let go a little after the intake has
        // returned.
        QTRY_VERIFY(runRows.expired());
    }

    void stepsLightUpInOrder()
    {
        const QString folder = m_folders.fresh({{"1.txt", ""}, {"2.txt", ""}, {"3.txt", ""}});
        takeIn(folder);
        m_app->runSpeed = StandardSpeed;
        QStringList seen;
        QTimer watch;
        // Far shorter than the standard pace of 100, so that a state lasting one tick is seen at
        // least once.
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, this, [&] {
            const QString now = QString::number(runStatus(w).stepLamps()->step()) + QLatin1Char(' ') + runStatus(w).statusLabel()->text();
            // A state is noted when it differs from the last one, so the list holds the order of
            // the changes, however often the timer fired in each.
            if (seen.isEmpty() || seen.last() != now)
                seen << now;
        });
        watch.start();
        QVERIFY(run());
        watch.stop();
        // The lamp and the text do not change together: lamp 1 lights while the text still says
        // stopped, and lamp 2 while the text still speaks of collecting. With no folders to make,
        // lamp 5 follows 2.
        QCOMPARE(seen, (QStringList{"1 ステータス：停止", "1 ステータス：ファイル情報を収集しています...",
                                    "2 ステータス：ファイル情報を収集しています...",
                                    "2 ステータス：ファイル名を変更しています...",
                                    "5 ステータス：ファイル名を変更しています...", "0 ステータス：完了"}));
    }

    // The completion message waits for the user in an event loop of its
    // own: the run completes once, whatever the speed.
    void theCompletionMessageShowsOnce_data()
    {
        QTest::addColumn<int>("speed");
        QTest::newRow("fast") << int(FastSpeed);
        QTest::newRow("slow") << int(SlowSpeed);
    }
    void theCompletionMessageShowsOnce()
    {
        QFETCH(int, speed);
        const QString folder = m_folders.fresh({{"a.jpg", "1"}, {"b.jpg", "2"}, {"c.png", "3"}});
        takeIn(folder);
        panel(w).newBaseCheck()->click();
        // Grouping by extension together with order 1 lets the numbers start again in each folder,
        // so the two jpg files get 0 and 1 in their own folder. The new base name is left at its
        // default text.
        panel(w).makeFoldersCheck()->click();
        panel(w).groupingPopup()->setCurrentIndex(1);
        panel(w).orderPopup()->setCurrentIndex(1);
        m_app->showDialogs = true;
        m_app->runSpeed = static_cast<RunSpeed>(speed);
        m_desktop.answers = {true};
        // Holds the message open for 250 ms with the event loop turning, longer than the slow pace
        // of 200. A step timer still running would fire in that time and complete the run a second
        // time, which a second caution would show.
        m_desktop.whileCautioned = [] { QTest::qWait(250); };
        QVERIFY(run());
        // The desktop is shared by all tests and init() does not clear this, so it is taken back
        // here.
        m_desktop.whileCautioned = nullptr;
        m_app->runSpeed = FastSpeed;
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].message, QStringLiteral("変更仕分処理が終了しました。"));
        QCOMPARE(listing(folder + QStringLiteral("/jpg")), (QStringList{"名称未設定ファイル0.jpg", "名称未設定ファイル1.jpg"}));
    }

    void confirmationsAndCompletionFollowThePreferences()
    {
        const QString folder = m_folders.fresh({{"a.txt", "1"}});
        takeIn(folder);
        panel(w).newExtensionCheck()->click();
        panel(w).extensionField()->setText(QStringLiteral("md"));
        m_app->showDialogs = true;
        m_desktop.answers = {false};
        // Called directly, since after a "no" there is no run whose end could be awaited.
        w->startRun();
        QCOMPARE(m_desktop.confirmations.size(), 1);
        QCOMPARE(m_desktop.confirmations[0].message, QStringLiteral("変更仕分処理を実行してもよいですか？"));
        QCOMPARE(m_desktop.confirmations[0].explanation,
                 QStringLiteral("実行した後でも「変更仕分処理を元に戻す」（Ctrl+U）で元に戻せます。"));
        QCOMPARE(m_desktop.confirmations[0].action, QStringLiteral("実行する"));
        QVERIFY(runStatus(w).dropZone()->isEnabled());
        QCOMPARE(listing(folder), QStringList{"a.txt"});

        // The same intake is used again: a refused start leaves the folder and the settings ready
        // for the next try.
        m_desktop.answers = {true};
        QVERIFY(run());
        QCOMPARE(listing(folder), QStringList{"a.md"});
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].message, QStringLiteral("変更仕分処理が終了しました。"));
        QCOMPARE(m_desktop.cautions[0].explanation, QStringLiteral("フォルダを開き確認してください。"));

        // Opening the folder wins over the dialog.
        takeIn(folder);
        m_app->openFolderAfterRun = true;
        m_desktop.answers = {true};
        m_desktop.cautions.clear();
        QVERIFY(run());
        QCOMPARE(m_desktop.shownFolders, QStringList{folder + QLatin1Char('/')});
        QVERIFY(m_desktop.opened.isEmpty());
        QVERIFY(m_desktop.cautions.isEmpty());

        // The reset asks too, and "キャンセル" keeps everything.
        m_desktop.answers = {false};
        w->resetJob();
        QCOMPARE(m_desktop.confirmations.last().message, QStringLiteral("リセットを実行してもよいですか？"));
        QCOMPARE(m_desktop.confirmations.last().action, QStringLiteral("リセットする"));
        // The row of the taken-in file is still there, so the refused reset has cleared nothing.
        QCOMPARE(lists(w).sourceRows()->rowCount(), 1);
    }

    void groupsByExtension()
    {
        // Case does not make a second group: c.JPG goes to the folder jpg and keeps its own
        // spelling. README has no extension, belongs to no group and stays where it is.
        const QString folder = m_folders.fresh({{"a.jpg", "1"}, {"b.png", "2"}, {"c.JPG", "3"}, {"README", "4"}, {"d.jpg", "5"}});
        takeIn(folder);
        panel(w).makeFoldersCheck()->click();
        panel(w).groupingPopup()->setCurrentIndex(1);
        QVERIFY(run());
        QCOMPARE(listing(folder), (QStringList{"README", "jpg", "png"}));
        QCOMPARE(listing(folder + QStringLiteral("/jpg")), (QStringList{"a.jpg", "c.JPG", "d.jpg"}));
        QCOMPARE(listing(folder + QStringLiteral("/png")), QStringList{"b.png"});
        // The run keeps the folder names in an order of its own, here png before jpg, so they
        // cannot be compared with a sorted listing.
        QCOMPARE(runPage(w).run()->folderNames(), (QStringList{"png", "jpg"}));
        QCOMPARE(runStatus(w).foldersMadeCount()->text(), QStringLiteral("　作成フォルダ数：2"));
        QVERIFY(m_desktop.cautions.isEmpty());
    }

    void groupsByTheFirstCharactersOfTheNewName()
    {
        // The sub-folder IMG comes first and becomes IMG000, which frees the name IMG for the
        // group folder that the first three characters of all three new names ask for.
        const QString folder = m_folders.fresh({{"x1.jpg", "1"}, {"x2.jpg", "2"}, {"IMG/", ""}});
        writeFile(folder + QStringLiteral("/IMG/IMG000.jpg"), "old");
        takeIn(folder);
        panel(w).newBaseCheck()->click();
        panel(w).newBaseField()->setText(QStringLiteral("IMG"));
        panel(w).moreDigits();
        panel(w).moreDigits();
        panel(w).makeFoldersCheck()->click();
        // The grouping is left at its first choice, by the first characters of the name; this
        // field says how many of them. Other groupings read it differently, such as the number of
        // entries in a block.
        panel(w).folderCountField()->setText(QStringLiteral("3"));
        QVERIFY(run());
        // The sub-folder, renamed IMG000, is moved into its group like a file.
        QCOMPARE(listing(folder), QStringList{"IMG"});
        QCOMPARE(listing(folder + QStringLiteral("/IMG")), (QStringList{"IMG000", "IMG001.jpg", "IMG002.jpg"}));
        // The file inside the sub-folder keeps its name: only the entries directly in the taken-in
        // folder are renamed.
        QCOMPARE(readFile(folder + QStringLiteral("/IMG/IMG000/IMG000.jpg")), QByteArray("old"));
        QCOMPARE(readFile(folder + QStringLiteral("/IMG/IMG001.jpg")), QByteArray("1"));
    }

    // A character outside the BMP is one character: never cut in half.
    void groupsByTheFirstCharacterOutsideTheBmp()
    {
        // In a QString the first character of the first two names takes two code units, while that
        // of the third takes one. Counting units would cut the pair after its first half and give
        // a folder name that is no valid text.
        const QString folder = m_folders.fresh({{"𠮷田.jpg", "1"}, {"𠮷川.jpg", "2"}, {"吉田.jpg", "3"}});
        takeIn(folder);
        panel(w).makeFoldersCheck()->click();
        panel(w).folderCountField()->setText(QStringLiteral("1"));
        QVERIFY(run());
        QCOMPARE(listing(folder), (QStringList{"吉", "𠮷"}));
        QCOMPARE(listing(folder + QStringLiteral("/𠮷")), (QStringList{"𠮷川.jpg", "𠮷田.jpg"}));
        QCOMPARE(listing(folder + QStringLiteral("/吉")), QStringList{"吉田.jpg"});
        QVERIFY(m_desktop.cautions.isEmpty());
    }

    void anExistingFolderIsUsedAndNothingInItReplaced()
    {
        // a.jpg finds its name taken inside jpg and stays outside, which is the one failure; b.jpg
        // is moved in beside the old file.
        const QString folder = m_folders.fresh({{"a.jpg", "new a"}, {"b.jpg", "new b"}, {"jpg/a.jpg", "old a"}});
        takeIn(folder);
        panel(w).makeFoldersCheck()->click();
        panel(w).groupingPopup()->setCurrentIndex(1);
        QVERIFY(run());
        QCOMPARE(listing(folder), (QStringList{"a.jpg", "jpg"}));
        QCOMPARE(readFile(folder + QStringLiteral("/jpg/a.jpg")), QByteArray("old a"));
        QCOMPARE(readFile(folder + QStringLiteral("/jpg/b.jpg")), QByteArray("new b"));
        QCOMPARE(readFile(folder + QStringLiteral("/a.jpg")), QByteArray("new a"));
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].explanation, QStringLiteral("失敗した項目：1 件"));
    }

    void groupsByDateWithSlashes()
    {
        const QString folder = m_folders.fresh({{"a.txt", "1"}, {"b.txt", "2"}});
        takeIn(folder);
        // The date comes from the file system, so it is read from the row before the run instead
        // of being written into the test.
        const QString date = lists(w).sourceRows()->row(0).createdText();
        panel(w).makeFoldersCheck()->click();
        panel(w).groupingPopup()->setCurrentIndex(2);
        QVERIFY(run());
        QString expected = date;
        // The list writes the date with slashes, which cannot stand in a file name; the folder has
        // hyphens in their place.
        expected.replace(QLatin1Char('/'), QLatin1Char('-'));
        QCOMPARE(listing(folder), QStringList{expected});
        QCOMPARE(listing(folder + QLatin1Char('/') + expected), (QStringList{"a.txt", "b.txt"}));
    }

    void blocksOfTwo()
    {
        const QString folder = m_folders.fresh({{"1.txt", ""}, {"2.txt", ""}, {"3.txt", ""}, {"4.txt", ""}, {"5.txt", ""}});
        takeIn(folder);
        panel(w).makeFoldersCheck()->click();
        panel(w).groupingPopup()->setCurrentIndex(3);
        panel(w).folderCountField()->setText(QStringLiteral("2"));
        QVERIFY(run());
        // Blocks are named after positions counted from 0, not after the files: 1.txt is at
        // position 0. The last block is named for its full width, 4〜5, though it holds one file.
        QCOMPARE(listing(folder), (QStringList{"0〜1", "2〜3", "4〜5"}));
        QCOMPARE(listing(folder + QStringLiteral("/0〜1")), (QStringList{"1.txt", "2.txt"}));
        QCOMPARE(listing(folder + QStringLiteral("/4〜5")), QStringList{"5.txt"});
        QCOMPARE(runStatus(w).foldersMadeCount()->text(), QStringLiteral("　作成フォルダ数：3"));
    }

    void numbersRestartInEveryFolder()
    {
        const QString folder =
            m_folders.fresh({{"a.jpg", "1"}, {"b.jpg", "2"}, {"c.png", "3"}, {"d.jpg", "4"}, {"e.png", "5"}, {"f.tar.gz", "6"}});
        takeIn(folder);
        panel(w).numberingCheck()->click();
        panel(w).positionPopup()->setCurrentIndex(1);
        // Every folder counts from this start value again: d.jpg is the third jpg and becomes
        // d3.jpg, e.png is the second png and becomes e2.png.
        panel(w).startField()->setText(QStringLiteral("1"));
        panel(w).makeFoldersCheck()->click();
        panel(w).groupingPopup()->setCurrentIndex(1);
        panel(w).orderPopup()->setCurrentIndex(1);
        QVERIFY(run());
        QCOMPARE(listing(folder), (QStringList{"jpg", "png", "tar"}));
        QCOMPARE(listing(folder + QStringLiteral("/jpg")), (QStringList{"a1.jpg", "b2.jpg", "d3.jpg"}));
        QCOMPARE(listing(folder + QStringLiteral("/png")), (QStringList{"c1.png", "e2.png"}));
        // The group is named after the piece that follows the first dot, so f.tar.gz goes to tar
        // and not to gz. The number goes in front of that same dot.
        QCOMPARE(listing(folder + QStringLiteral("/tar")), QStringList{"f1.tar.gz"});
        QCOMPARE(readFile(folder + QStringLiteral("/png/e2.png")), QByteArray("5"));
        QVERIFY(m_desktop.cautions.isEmpty());
        QCOMPARE(runStatus(w).statusLabel()->text(), QStringLiteral("ステータス：完了"));
    }

    void noFolderNamesEndTheRunNormally()
    {
        const QString folder = m_folders.fresh({{"README", "1"}, {"LICENSE", "2"}});
        takeIn(folder);
        panel(w).makeFoldersCheck()->click();
        // Neither name has an extension, so no group comes out of it and there is nothing to move.
        panel(w).groupingPopup()->setCurrentIndex(1);
        QVERIFY(run());
        QCOMPARE(listing(folder), (QStringList{"LICENSE", "README"}));
        // Making folders is still switched on from the first run; another click would turn it off.
        // Blocks of 0 entries give no folder either, and the run must end without dividing by that
        // 0 or going round for ever.
        takeIn(folder);
        panel(w).groupingPopup()->setCurrentIndex(3);
        panel(w).folderCountField()->setText(QStringLiteral("0"));
        QVERIFY(run());
        QCOMPARE(listing(folder), (QStringList{"LICENSE", "README"}));
        QVERIFY(m_desktop.cautions.isEmpty());
    }

    // A file or a link bearing a group folder's name is not that folder:
    // nothing is moved into it or through it, and no folder is counted.
    void anEntryNamedLikeAFolderIsNotEntered_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("a link to a folder outside") << true;
        QTest::newRow("a file") << false;
    }
    void anEntryNamedLikeAFolderIsNotEntered()
    {
        QFETCH(bool, link);
        // Stays empty unless something is moved through the link, so one listing of it tells.
        const QString outside = m_folders.fresh({});
        const QString folder = m_folders.fresh({{"a.jpg", "1"}, {"b.jpg", "2"}});
        if (link)
            QVERIFY(QFile::link(outside, folder + QStringLiteral("/jpg")));
        else
            writeFile(folder + QStringLiteral("/jpg"), "a file");
        takeIn(folder);
        panel(w).makeFoldersCheck()->click();
        panel(w).groupingPopup()->setCurrentIndex(1);
        QVERIFY(run());
        QCOMPARE(listing(outside), QStringList());
        // The entry jpg is itself in the list, but it has no extension and so belongs to no group;
        // it stays beside the two files.
        QCOMPARE(listing(folder), (QStringList{"a.jpg", "b.jpg", "jpg"}));
        QCOMPARE(readFile(folder + QStringLiteral("/a.jpg")), QByteArray("1"));
        // No folder was made or found: the counter shows no number, as
        // every counter does for nothing.
        QCOMPARE(runStatus(w).foldersMadeCount()->text(), QStringLiteral("　作成フォルダ数："));
        QCOMPARE(m_desktop.cautions.size(), 1);
        // The failure is counted once for the folder that could not be used, not once for each of
        // the two files meant for it.
        QCOMPARE(m_desktop.cautions[0].explanation, QStringLiteral("失敗した項目：1 件"));
        QVERIFY(m_desktop.cautions[0].details.startsWith(QStringLiteral("jpg：")));
    }

    void resetBringsBackTheEmptyJob()
    {
        // The job is changed in each part of the window and then run, so that the reset has
        // settings, results and counters to clear.
        const QString folder = m_folders.fresh({{"a.txt", "1"}, {"b.txt", "2"}});
        takeIn(folder);
        displayBar(w).displayPopup()->setCurrentIndex(2);
        panel(w).newBaseCheck()->click();
        panel(w).makeFoldersCheck()->click();
        panel(w).deleteCheck()->click();
        // Matches neither file, so both are left for renaming and grouping.
        panel(w).deleteTextField()->setText(QStringLiteral("zzz"));
        QVERIFY(run());
        // Does not ask here, because init() has switched the dialogs off.
        w->resetJob();

        QCOMPARE(lists(w).sourceRows()->rowCount(), 0);
        QCOMPARE(lists(w).resultList()->rows()->rowCount(), 0);
        QCOMPARE(displayBar(w).folderPathLabel()->text(), QStringLiteral("フォルダパス：-"));
        QCOMPARE(runStatus(w).listedCount()->text(), QStringLiteral("変更前ファイル数：0"));
        // An empty job shows 0 here, unlike a run that renamed nothing, which leaves the number
        // out.
        QCOMPARE(runStatus(w).renamedCount()->text(), QStringLiteral("変更済ファイル数：0"));
        QCOMPARE(runStatus(w).statusLabel()->text(), QStringLiteral("ステータス：停止"));
        for (QCheckBox *c : panel(w).checks())
            QVERIFY(!c->isChecked() && c->isEnabled());
        for (QComboBox *p : displayBar(w).popups())
            QVERIFY(p->currentIndex() == 0 && !p->isEnabled());
        QVERIFY(lists(w).sourceList()->isColumnHidden(5));
        QCOMPARE(panel(w).newBaseField()->text(), QStringLiteral("名称未設定ファイル"));
        QCOMPARE(panel(w).deleteTextField()->text(), QString());
        QVERIFY(!panel(w).deleteTextField()->isEnabled());
        QCOMPARE(panel(w).preview()->text(), QStringLiteral("ファイル名.xxx"));
        QCOMPARE(look::textColour(displayBar(w).displayLabel()), look::grey);
        QCOMPARE(runStatus(w).dropZone()->dropStatus(), 0);
        // Export was open after the run; with both lists empty it closes again, together with run
        // and reset.
        QVERIFY(!menu().exportAction->isEnabled() && !menu().runAction->isEnabled() && !menu().resetAction->isEnabled());
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QUILLET_TEST_MAIN(RunTest)
#include "test_run.moc"
