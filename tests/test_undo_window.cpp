// Undo in the window: the File menu's command, on when there is a run to
// undo and none in progress; its confirmation; the folder taken in again;
// failures in the failure dialog; the caution at start-up after a run that
// was cut short.

#include "TestSupport.h"

#include "core/job/FolderIntake.h"
#include "core/journal/JournalFiles.h"
#include "core/journal/RunJournal.h"
#include "core/run/RunEngine.h"

#include <QMenu>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace testing;

class UndoWindowTest : public QObject
{
    Q_OBJECT

    FakeDesktop m_desktop;
    App *m_app = nullptr;
    MainWindow *w = nullptr;
    CaseFolders m_folders;

    QAction *undoItem() const { return m_app->menuBar().undoRunAction; }

    // Renames every entry to p1, p2, ... through the window.
    void renumber(const QString &folder)
    {
        takeIn(m_app, m_desktop, folder);
        panel(w).newBaseCheck()->click();
        panel(w).newBaseField()->setText(QStringLiteral("p"));
        panel(w).startField()->setText(QStringLiteral("1"));
        QVERIFY(runToEnd(w));
    }

    // Undoes, and waits until the folder is taken in again.
    bool undoToEnd()
    {
        undoItem()->trigger();
        return QTest::qWaitFor([this] { return !w->runInProgress(); }, 20000) && waitForIntake(w);
    }

    void restart()
    {
        delete m_app;
        w = startForRuns(m_app, m_desktop);
        QVERIFY(w);
    }

    // Waits until the window has asked `count` questions and is idle again.
    bool waitForQuestions(qsizetype count)
    {
        return QTest::qWaitFor([&] { return m_desktop.confirmations.size() >= count && !w->runInProgress(); }, 20000)
               && m_desktop.confirmations.size() == count;
    }

private slots:
    void initTestCase()
    {
        w = startForRuns(m_app, m_desktop);
        QVERIFY(w);
    }

    void init()
    {
        beginWindowCase(m_app, m_desktop, m_folders);
    }

    void cleanupTestCase()
    {
        delete m_app;
    }

    // Off with nothing to undo and while a run works; on after a run; off
    // again once every run is undone.
    void theCommandIsOnWhenThereIsARunToUndo()
    {
        QCOMPARE(undoItem()->shortcut().toString(), QStringLiteral("Ctrl+U"));
        const QList<QAction *> items = m_app->menuBar().fileMenu->actions();
        QCOMPARE(items.indexOf(undoItem()), items.indexOf(m_app->menuBar().previewAction) + 1);
        QVERIFY(!undoItem()->isEnabled());
        const QString folder = m_folders.fresh({{"a.jpg", "a"}, {"b.jpg", "b"}});
        bool onWhileRunning = false;
        runPage(w).setBeforeItem([&](RunStep, int) { onWhileRunning |= undoItem()->isEnabled(); });
        renumber(folder);
        runPage(w).setBeforeItem({});
        QVERIFY(!onWhileRunning);
        QVERIFY(undoItem()->isEnabled());
        QVERIFY(undoToEnd());
        QVERIFY(!undoItem()->isEnabled());
    }

    // Asked first when the preferences show dialogs: "キャンセル" changes
    // nothing; "元に戻す" undoes the run and takes the folder in again.
    void asksThenUndoesAndTakesTheFolderIn()
    {
        const QString folder = m_folders.fresh({{"a.jpg", "a"}, {"b.jpg", "b"}});
        renumber(folder);
        QCOMPARE(listing(folder), (QStringList{"p1.jpg", "p2.jpg"}));
        m_app->showDialogs = true;
        m_desktop.answers = {false};
        QVERIFY(undoToEnd());
        QCOMPARE(m_desktop.confirmations.size(), 1);
        const FakeDesktop::Asked asked = m_desktop.confirmations.constFirst();
        QCOMPARE(asked.message, QStringLiteral("変更仕分処理を元に戻してもよいですか？"));
        QVERIFY(asked.explanation.contains(folder));
        QCOMPARE(asked.action, QStringLiteral("元に戻す"));
        QCOMPARE(asked.keep, QStringLiteral("キャンセル"));
        QCOMPARE(listing(folder), (QStringList{"p1.jpg", "p2.jpg"}));
        QVERIFY(undoItem()->isEnabled());

        w->resetJob();
        m_desktop.answers = {true};
        QVERIFY(undoToEnd());
        QCOMPARE(listing(folder), (QStringList{"a.jpg", "b.jpg"}));
        QCOMPARE(w->takenFolder(), folder);
        QCOMPARE(sourceNames(w), (QStringList{"a.jpg", "b.jpg"}));
        // It ends as a run does, saying what it did.
        QCOMPARE(runStatus(w).statusLabel()->text(), QStringLiteral("ステータス：元に戻しました（2 件）"));
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].message, QStringLiteral("変更仕分処理を元に戻しました。"));
        QCOMPARE(m_desktop.cautions[0].explanation, QStringLiteral("元に戻した項目：2 件\nそのままの項目：0 件"));
    }

    // The counts are of entries, not of changes: an entry renamed and moved
    // into a group folder came back once; one whose older change cannot be
    // undone is left, not restored, though its newer change was undone. The
    // status says so without dialogs too.
    void theCountsAreOfEntries()
    {
        const QString folder = m_folders.fresh({{"a.jpg", "a"}, {"b.jpg", "b"}, {"c.png", "c"}});
        takeIn(m_app, m_desktop, folder);
        panel(w).newBaseCheck()->click();
        panel(w).newBaseField()->setText(QStringLiteral("p"));
        panel(w).startField()->setText(QStringLiteral("1"));
        panel(w).makeFoldersCheck()->click();
        panel(w).groupingPopup()->setCurrentIndex(1); // a folder per extension
        QVERIFY(runToEnd(w));
        QCOMPARE(listing(folder), (QStringList{"jpg", "png"}));
        // The name a.jpg had is taken meanwhile: its entry comes back out of
        // its folder but keeps its new name.
        writeFile(folder + QStringLiteral("/a.jpg"), "mine");
        QVERIFY(undoToEnd());
        QCOMPARE(runStatus(w).statusLabel()->text(), QStringLiteral("ステータス：一部を元に戻しました（2 件、残り 1 件）"));
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].explanation, QStringLiteral("元に戻した項目：2 件\nそのままの項目：1 件"));
        QCOMPARE(listing(folder), (QStringList{"a.jpg", "b.jpg", "c.png", "p1.jpg"}));
    }

    // What cannot be undone is listed in the failure dialog; the rest is
    // undone.
    void failuresGoToTheFailureDialog()
    {
        const QString folder = m_folders.fresh({{"a.jpg", "a"}, {"b.jpg", "b"}});
        renumber(folder);
        writeFile(folder + QStringLiteral("/a.jpg"), "mine");
        QVERIFY(undoToEnd());
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].message, QStringLiteral("処理できなかった項目があります。"));
        QCOMPARE(m_desktop.cautions[0].explanation, QStringLiteral("元に戻した項目：1 件\nそのままの項目：1 件"));
        QCOMPARE(m_desktop.cautions[0].details, QStringLiteral("p1.jpg：元の名前「a.jpg」は別の項目が使っています"));
        QCOMPARE(listing(folder), (QStringList{"a.jpg", "b.jpg", "p1.jpg"}));
        QCOMPARE(readFile(folder + QStringLiteral("/a.jpg")), QByteArray("mine"));
    }

    // A run whose folder is gone cannot be undone: nothing is touched,
    // and once the user sets it aside, undo goes to the run before.
    void aRunWhoseFolderIsGoneCanBeSetAside()
    {
        const QString kept = m_folders.fresh({{"a.jpg", "a"}});
        renumber(kept);
        const QString gone = m_folders.fresh({{"b.jpg", "b"}});
        w->resetJob();
        renumber(gone);
        QVERIFY(QDir(gone).removeRecursively());

        m_desktop.answers = {false};
        QVERIFY(undoToEnd());
        QCOMPARE(m_desktop.confirmations.size(), 1);
        const FakeDesktop::Asked refused = m_desktop.confirmations.constFirst();
        QCOMPARE(refused.message, QStringLiteral("変更仕分処理を元に戻せません。"));
        QVERIFY(refused.explanation.startsWith(gone + QLatin1Char('\n')));
        QCOMPARE(refused.action, QStringLiteral("対象から外す"));
        QCOMPARE(refused.keep, QStringLiteral("キャンセル"));
        QVERIFY(undoItem()->isEnabled());

        m_desktop.answers = {true};
        QVERIFY(undoToEnd());
        QVERIFY(undoItem()->isEnabled());
        QCOMPARE(listing(kept), (QStringList{"p1.jpg"}));
        QVERIFY(undoToEnd());
        QCOMPARE(listing(kept), (QStringList{"a.jpg"}));
        QVERIFY(!undoItem()->isEnabled());
    }

    // The newest journal damaged: undo names that run and why, never the
    // run before, and offers to set it aside; a journal held by another
    // window is said to be in use. At start-up a damaged newest journal is
    // named too; a run that ended is not offered at all.
    void aDamagedOrHeldJournalIsNamedNotPassedOver()
    {
        const QString before = m_folders.fresh({{"a.jpg", "a"}});
        renumber(before);
        // Nothing is offered at a start after a run that ended.
        restart();
        QVERIFY(waitForQuestions(0));
        const QString damaged = m_folders.fresh({{"b.jpg", "b"}});
        renumber(damaged);
        const QString journal = journalFolder() + QLatin1Char('/') + journalsIn(journalFolder()).constFirst();
        QByteArray text = readFile(journal);
        text.replace("rename - b.jpg", "rename - ..%2Fb.jpg");
        writeFile(journal, text);

        {
            const int fd = ::open(QFile::encodeName(journal).constData(), O_RDONLY);
            QVERIFY(fd >= 0 && flock(fd, LOCK_EX) == 0);
            QVERIFY(undoToEnd());
            close(fd);
        }
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].message, QStringLiteral("変更仕分処理を元に戻せません。"));
        QVERIFY(m_desktop.cautions[0].explanation.contains(QStringLiteral("別のウィンドウで処理中です")));

        m_desktop.answers = {false};
        QVERIFY(undoToEnd());
        QCOMPARE(m_desktop.confirmations.size(), 1);
        const FakeDesktop::Asked refused = m_desktop.confirmations.constFirst();
        QCOMPARE(refused.message, QStringLiteral("変更仕分処理を元に戻せません。"));
        QVERIFY(refused.explanation.startsWith(damaged + QLatin1Char('\n')));
        QVERIFY2(refused.explanation.contains(QStringLiteral("処理の記録を読めません（5 行目の形式が違います）")), qPrintable(refused.explanation));
        QCOMPARE(refused.action, QStringLiteral("対象から外す"));
        QCOMPARE(listing(before), (QStringList{"p1.jpg"}));
        QCOMPARE(listing(damaged), (QStringList{"p1.jpg"}));

        m_desktop.confirmations.clear();
        m_desktop.answers = {false};
        restart();
        QVERIFY(waitForQuestions(1));
        QCOMPARE(m_desktop.confirmations[0].message, QStringLiteral("前回の変更仕分処理の記録を読めません。"));
        QCOMPARE(m_desktop.confirmations[0].action, QStringLiteral("対象から外す"));
        QCOMPARE(m_desktop.confirmations[0].keep, QStringLiteral("そのまま"));

        m_desktop.confirmations.clear();
        m_desktop.answers = {true};
        QVERIFY(undoToEnd());
        QCOMPARE(listing(damaged), (QStringList{"p1.jpg"}));
        QVERIFY(undoToEnd());
        QCOMPARE(listing(before), (QStringList{"a.jpg"}));
        QCOMPARE(listing(damaged), (QStringList{"p1.jpg"}));
    }

    // A folder that cannot be written to (a card locked against writing)
    // is said up front, once, for a run and for an undo: nothing is tried,
    // and the run is not offered to be set aside.
    void aFolderThatCannotBeWrittenIsSaidUpFront()
    {
        const QString card = m_folders.current() + QStringLiteral("/card");
        FullDisk disk(card);
        if (!disk.isMounted())
            QSKIP("mounting a file system of its own needs root");
        makeFolder(card, {{"a.jpg", "a"}, {"b.jpg", "b"}});
        renumber(card);
        QCOMPARE(listing(card), (QStringList{"p1.jpg", "p2.jpg"}));
        QVERIFY(disk.setReadOnly(true));

        w->resetJob();
        takeIn(m_app, m_desktop, card);
        m_desktop.cautions.clear();
        runStatus(w).runButton()->click();
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].message, QStringLiteral("フォルダに書き込めません。"));
        QVERIFY(m_desktop.cautions[0].explanation.contains(FileResult::failed(EROFS).reason));
        QVERIFY(!w->runInProgress());

        m_desktop.cautions.clear();
        QVERIFY(undoToEnd());
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].message, QStringLiteral("変更仕分処理を元に戻せません。"));
        QVERIFY(m_desktop.confirmations.isEmpty());
        QCOMPARE(listing(card), (QStringList{"p1.jpg", "p2.jpg"}));

        QVERIFY(disk.setReadOnly(false));
        QVERIFY(undoToEnd());
        QCOMPARE(listing(card), (QStringList{"a.jpg", "b.jpg"}));
        w->resetJob();
    }

    // A run cut short (its journal never ended) is found at the next start:
    // "そのまま" leaves it, and it stays the run that undo undoes;
    // "元に戻す" undoes it.
    void startUpOffersToUndoARunCutShort()
    {
        const QString folder = m_folders.fresh({{"a.jpg", "a"}, {"b.jpg", "b"}, {"c.jpg", "c"}});
        {
            const FolderIntake intake = takeInFolder(folder);
            FileResult result;
            RunJournal journal = RunJournal::start(journalFolder(), folder, folderWithId(intake.folder), 20, result);
            QVERIFY(result.ok);
            RunSettings s = runSettings().renameTo(QStringLiteral("p")).from(1);
            RunEngine run(intake.rows, s, OpenFolder::open(folder, result), std::move(journal));
            // Collecting, then two of the three renames.
            while (run.step() == RunStep::Collect)
                run.doItem();
            run.doItem();
            run.doItem();
        }
        QCOMPARE(listing(folder), (QStringList{"c.jpg", "p1.jpg", "p2.jpg"}));

        m_desktop.answers = {false};
        restart();
        QVERIFY(waitForQuestions(1));
        const FakeDesktop::Asked asked = m_desktop.confirmations.constFirst();
        QCOMPARE(asked.message, QStringLiteral("前回の変更仕分処理は完了していません。"));
        QVERIFY(asked.explanation.contains(folder));
        // The three renames' lines went in ahead of the first.
        QVERIFY(asked.explanation.contains(QStringLiteral("「ファイル名の変更」の途中で止まっています（変更は最大 3 件）")));
        QCOMPARE(asked.action, QStringLiteral("元に戻す"));
        QCOMPARE(asked.keep, QStringLiteral("そのまま"));
        QCOMPARE(listing(folder), (QStringList{"c.jpg", "p1.jpg", "p2.jpg"}));
        QVERIFY(undoItem()->isEnabled());

        m_desktop.confirmations.clear();
        m_desktop.answers = {true};
        restart();
        QVERIFY(waitForQuestions(1));
        QVERIFY(QTest::qWaitFor([this] { return !w->runInProgress(); }, 20000) && waitForIntake(w));
        QCOMPARE(listing(folder), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
        QCOMPARE(w->takenFolder(), folder);
        QVERIFY(!undoItem()->isEnabled());

        // Nothing is offered once it is undone.
        m_desktop.confirmations.clear();
        restart();
        QVERIFY(m_desktop.confirmations.isEmpty());
    }
};

QUILLET_TEST_MAIN(UndoWindowTest)
#include "test_undo_window.moc"
