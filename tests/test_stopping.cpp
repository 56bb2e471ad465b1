// Stopping a run, or the undoing of one, after the item in hand: at any item
// of any step, an item at a time or in slices, and from another thread while
// items are being done. The run ends there, its journal says it was stopped,
// no entry is left under a temporary name, and undoing it gives the folder
// back exactly; a stopped undo can be taken up again to the end.

#include "CoreTestSupport.h"

#include "core/journal/JournalReader.h"
#include "core/run/RunUndo.h"

#include <QRandomGenerator>

#include <thread>

using namespace testing;

namespace {

// Deletions, renames in cycles (the rows go in reverse order: p6 becomes
// p2 while p2 becomes p6), folders of three and numbers again per folder:
// every step has several items.
const QMap<QString, QByteArray> entries = {{"p1.jpg", "1"}, {"p2.jpg", "2"}, {"p3.jpg", "3"}, {"p4.jpg", "4"},
                                           {"p5.jpg", "5"}, {"p6.jpg", "6"}, {"q.tmp", "q"},  {"r.tmp", "r"},
                                           {"sub/", {}}};

RunSettings everything()
{
    return runSettings()
        .renameTo(QStringLiteral("p"))
        .from(1)
        .groupBy(Grouping::FixedCount, 3)
        .numberPerFolder()
        .deleteWhen(DeleteField::Extension, QStringLiteral("tmp"));
}

// How items are done: one a call, as at the slower speeds; in slices of
// time, as at the fastest.
enum class Pace { OneItemACall, Slices };

// The step stopped in: completion's per-folder renaming is the last.
enum class StopIn { Collect, Rename, MakeFolders, MoveIntoFolders, PerFolder };

bool anyNameAside(const Tree &tree)
{
    for (auto it = tree.keyBegin(); it != tree.keyEnd(); ++it) {
        if (it->contains("/.quillet-"))
            return true;
    }
    return false;
}

int filesInTrash()
{
    return static_cast<int>(listing(QFile::decodeName(fs::homeTrashPath() + "/files")).size());
}


} // namespace

Q_DECLARE_METATYPE(Pace)
Q_DECLARE_METATYPE(StopIn)

class StoppingTest : public QObject
{
    Q_OBJECT

    CaseFolders m_folders;

    // What a stopped run left, checked: ended there, said so in its
    // journal, nothing under a temporary name, the counters as the disk
    // shows them; then undone exactly.
    void checkStoppedAndUndo(RunEngine &run, const QString &folder, const Tree &before)
    {
        QVERIFY(run.journalCaughtUp(std::chrono::hours(1)));
        QCOMPARE(run.step(), RunStep::Complete);
        const Tree now = treeOf(folder);
        QVERIFY2(!anyNameAside(now), qPrintable(QStringList(QList<QString>(now.keyBegin(), now.keyEnd())).join(' ')));
        QCOMPARE(run.deletedCount(), filesInTrash());
        QVERIFY(run.failures().empty());
        const std::optional<FoundRun> recorded = runToUndo(journalFolder());
        if (now == before) {
            // Stopped before its first change: nothing to undo.
            QVERIFY(!recorded || !recorded->run.hasChanges);
            return;
        }
        QVERIFY(recorded && recorded->isReadable());
        QVERIFY(recorded->run.ended);
        QCOMPARE(recorded->run.stopped, run.wasStopped());
        QVERIFY(!runCutShort(journalFolder()));
        const std::vector<Failure> failures = undoLatest();
        QVERIFY2(failures.empty(), qPrintable(failedNames(failures).join(' ')));
        QCOMPARE(treeOf(folder), before);
    }

    struct Prepared
    {
        QString folder;
        FolderIntake intake;
        Tree before;
    };
    Prepared prepare()
    {
        keepJournalsIn(m_folders.fresh() + QStringLiteral("/state"));
        QDir(QFile::decodeName(fs::homeTrashPath())).removeRecursively();
        Prepared p;
        p.folder = m_folders.fresh(entries);
        p.intake = takeInFolder(p.folder);
        std::reverse(p.intake.rows.begin(), p.intake.rows.end());
        p.before = treeOf(p.folder);
        return p;
    }

private slots:
    // Every item of every step, in turn, is the one in hand when the stop
    // comes: the run does it and nothing more.
    void stopsAfterTheItemInHand_data()
    {
        QTest::addColumn<StopIn>("step");
        QTest::addColumn<Pace>("pace");
        const std::pair<const char *, StopIn> steps[] = {{"collecting", StopIn::Collect},
                                                         {"renaming", StopIn::Rename},
                                                         {"making folders", StopIn::MakeFolders},
                                                         {"moving", StopIn::MoveIntoFolders},
                                                         {"renaming per folder", StopIn::PerFolder}};
        for (const auto &[name, step] : steps) {
            QTest::addRow("%s, an item a call", name) << step << Pace::OneItemACall;
            QTest::addRow("%s, in slices", name) << step << Pace::Slices;
        }
    }
    void stopsAfterTheItemInHand()
    {
        QFETCH(StopIn, step);
        QFETCH(Pace, pace);
        for (int item = 0;; ++item) {
            Prepared p = prepare();
            RunEngine run(p.intake.rows, everything(), openedFolder(p.folder), journalFor(p.folder, p.intake));
            bool stopAsked = false;
            int seen = 0; // items of the step so far
            int itemsAfterTheStop = 0;
            run.setBeforeItem([&](RunStep now, int) {
                if (stopAsked)
                    ++itemsAfterTheStop;
                else if (static_cast<int>(now) == static_cast<int>(step) + 1 && seen++ == item) {
                    run.stop();
                    stopAsked = true;
                }
            });
            while (run.step() != RunStep::Complete) {
                if (pace == Pace::OneItemACall)
                    run.doItem();
                else
                    run.doItemsFor(std::chrono::hours(1));
            }
            QCOMPARE(itemsAfterTheStop, 0);
            if (step != StopIn::PerFolder && !run.wasStopped())
                runToCompletion(run);
            if (step == StopIn::PerFolder) {
                QVERIFY(run.journalCaughtUp(std::chrono::hours(1)));
                // A rename a call, with no time to spare; `item` of them
                // before the stop, then nothing more.
                bool done = false;
                for (int i = 0; i < item && !done; ++i)
                    done = run.renamePerFolderFor(std::chrono::nanoseconds(0));
                run.stop();
                const Tree atTheStop = treeOf(p.folder);
                while (!run.renamePerFolderFor(std::chrono::hours(1))) {
                }
                // Done before the stop, it completed, its journal saying so.
                if (done)
                    QVERIFY(!run.wasStopped());
                QCOMPARE(treeOf(p.folder), atTheStop);
            }
            // Past the step's last item: the run completed, and undoes too.
            checkStoppedAndUndo(run, p.folder, p.before);
            if (QTest::currentTestFailed()) {
                qWarning("stopped at item %d", item);
                return;
            }
            if (!run.wasStopped()) {
                QVERIFY(item > 0);
                return;
            }
        }
    }

    // The stop comes from another thread at a random moment, while the
    // items are being done in slices, as the window's stop does.
    void stopsFromAnotherThread()
    {
        QRandomGenerator random(34);
        int stopped = 0;
        for (int attempt = 0; attempt < 40; ++attempt) {
            Prepared p = prepare();
            RunEngine run(p.intake.rows, everything(), openedFolder(p.folder), journalFor(p.folder, p.intake));
            const auto wait = std::chrono::microseconds(random.bounded(3000));
            std::thread stopper([&run, wait] {
                std::this_thread::sleep_for(wait);
                run.stop();
            });
            while (run.step() != RunStep::Complete)
                run.doItemsFor(std::chrono::milliseconds(1));
            while (!run.renamePerFolderFor(std::chrono::milliseconds(1))) {
            }
            stopper.join();
            stopped += run.wasStopped() ? 1 : 0;
            checkStoppedAndUndo(run, p.folder, p.before);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(stopped > 0, "no attempt was stopped before the run completed");
    }

    // A stopped undo leaves the run the one to undo; taken up again, it
    // gives the folder back exactly. Stopped at every change in turn.
    void aStoppedUndoIsTakenUpAgain()
    {
        for (int changes = 0;; ++changes) {
            Prepared p = prepare();
            RunEngine run(p.intake.rows, everything(), openedFolder(p.folder), journalFor(p.folder, p.intake));
            runToCompletion(run);
            const std::optional<FoundRun> recorded = runToUndo(journalFolder());
            QVERIFY(recorded && !recorded->run.stopped);
            FileResult opened;
            std::unique_ptr<RunUndo> undo = RunUndo::open(checkedJournal(recorded->run.journalPath), opened);
            QVERIFY(undo);
            for (int i = 0; i < changes && !undo->finished(); ++i)
                undo->undoNext();
            if (undo->finished())
                break;
            undo->stop();
            undo->undoFor(std::chrono::hours(1));
            QVERIFY(undo->isOver());
            QCOMPARE(undo->outcome(), RunUndo::Outcome::Stopped);
            QCOMPARE(undo->done(), changes);
            QVERIFY(undo->recordOutcome().ok);
            undo.reset();
            const std::optional<FoundRun> again = runToUndo(journalFolder());
            QVERIFY(again && again->run.journalPath == recorded->run.journalPath);
            QCOMPARE(again->run.partlyUndone, changes > 0);
            QCOMPARE(again->run.undoneFromEnd, changes);
            const std::vector<Failure> failures = undoLatest();
            QVERIFY2(failures.empty(), qPrintable(failedNames(failures).join(' ')));
            QCOMPARE(treeOf(p.folder), p.before);
            QVERIFY(!runToUndo(journalFolder()));
        }
    }

    // How a journal's run ended, read back; a journal written before runs
    // could be stopped reads as it always did.
    void endLinesReadBack_data()
    {
        QTest::addColumn<QByteArray>("end");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("completed") << QByteArray("end completed\n") << true << false;
        QTest::newRow("stopped") << QByteArray("end stopped\n") << true << true;
        QTest::newRow("another word") << QByteArray("end finished\n") << true << false;
        QTest::newRow("cut short") << QByteArray() << false << false;
    }
    void endLinesReadBack()
    {
        QFETCH(QByteArray, end);
        QFETCH(bool, ended);
        QFETCH(bool, stopped);
        keepJournalsIn(m_folders.fresh() + QStringLiteral("/state"));
        const QString folder = m_folders.fresh({{"a.jpg", "a"}});
        const FolderIntake intake = takeInFolder(folder);
        QString path;
        {
            RunJournal journal = journalFor(folder, intake);
            path = journal.path();
            QVERIFY(journal.willDo(JournalAction::Rename, QString(), QStringLiteral("a.jpg"), QStringLiteral("b.jpg"),
                                   intake.rows[0].identity)
                        .ok);
            QVERIFY(journal.syncResult().ok);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write(end);
        file.close();
        const FoundRun found = readSummary(path);
        QVERIFY(found.isReadable());
        QCOMPARE(found.run.ended, ended);
        QCOMPARE(found.run.stopped, stopped);
        QVERIFY(found.run.canBeUndone());
        QVERIFY(checkedJournal(path)->checked().ok);
    }
};

QUILLET_CORE_TEST_MAIN(StoppingTest)
#include "test_stopping.moc"
