// Undoing a run from its journal: the folder as it was, names, contents and
// inodes, whatever the run did and wherever it was stopped; entries changed
// since are left alone and reported; runs are undone newest first.

#include "CoreTestSupport.h"

#include "core/journal/JournalReader.h"
#include "core/journal/UndoJournal.h"
#include "core/run/RunUndo.h"

#include <QMap>
#include <QRandomGenerator>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing;

namespace {

using Entries = QMap<QString, QByteArray>;


RunSettingsBuilder renumbered()
{
    return runSettings().renameTo(QStringLiteral("p")).from(1);
}

// Renamed with a new extension, sorted into folders by extension, the
// ".tmp" entries deleted.
RunSettingsBuilder everything()
{
    return renumbered()
        .extension(QStringLiteral("bak"))
        .groupBy(Grouping::FixedCount, 2)
        .deleteWhen(DeleteField::Extension, QStringLiteral("tmp"));
}

} // namespace

Q_DECLARE_METATYPE(RunSettings)

class UndoTest : public QObject
{
    Q_OBJECT

    CaseFolders m_folders;

    // Runs `s` on `folder`, the listed rows in reverse order when asked.
    static std::vector<Failure> run(const QString &folder, const RunSettings &s, bool reversed = false)
    {
        FolderIntake intake = takeInFolder(folder);
        if (reversed)
            std::reverse(intake.rows.begin(), intake.rows.end());
        RunEngine engine(intake.rows, s, openedFolder(folder), journalFor(folder, intake));
        runToCompletion(engine);
        return engine.failures();
    }

private slots:
    // Each test its own journals.
    void init()
    {
        keepJournalsIn(m_folders.fresh() + QStringLiteral("/state"));
    }

    void undoRestoresTheFolderExactly_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<RunSettings>("settings");
        QTest::addColumn<bool>("reversed");
        const Entries photos = {
            {"p0.jpg", "0"}, {"p1.jpg", "1"}, {"p2.jpg", "2"}, {"old.tmp", "t"}, {"sub/", {}}};
        const RunSettings perFolder = everything().numberPerFolder();
        QTest::newRow("renumbered in a chain") << photos << renumbered().settings() << false;
        QTest::newRow("renamed in a cycle") << Entries{{"p1.jpg", "1"}, {"p2.jpg", "2"}}
                                            << renumbered().settings() << true;
        // p3 waits for p1, which moves to p2; p3 then goes to p1, and c
        // takes p3 after it: the journal must say c's rename came after.
        QTest::newRow("a name taken after a wait") << Entries{{"p3.jpg", "3"}, {"p1.jpg", "1"}, {"c.jpg", "c"}}
                                                   << renumbered().settings() << true;
        // Longer than the journal's lines written ahead at a time.
        Entries longChain;
        for (int i = 0; i < 600; ++i)
            longChain.insert(QStringLiteral("p%1.jpg").arg(i), QByteArray::number(i));
        QTest::newRow("renumbered in a long chain") << longChain << renumbered().settings() << false;
        QTest::newRow("deleted, renamed, sorted into folders") << photos << everything().settings() << false;
        QTest::newRow("numbered again per folder") << photos << perFolder << false;
    }

    // A run then its undo give back the folder as it was: every name,
    // content and inode, the deleted entries back from the trash, the
    // folders the run made gone.
    void undoRestoresTheFolderExactly()
    {
        QFETCH(Entries, entries);
        QFETCH(RunSettings, settings);
        QFETCH(bool, reversed);
        const QString folder = m_folders.fresh(entries);
        const Tree before = treeOf(folder);
        QVERIFY(run(folder, settings, reversed).empty());
        QVERIFY(treeOf(folder) != before);
        const std::vector<Failure> failures = undoLatest();
        QVERIFY2(failures.empty(), qPrintable(failedNames(failures).join(' ')));
        QCOMPARE(treeOf(folder), before);
        QVERIFY(!runToUndo(journalFolder()));
    }

    // Names that are not UTF-8 come back byte for byte, from a rename, a
    // move and the trash.
    void namesThatAreNotUtf8()
    {
        const QString folder = m_folders.fresh({});
        makeRawFile(folder, "caf\xe9.jpg", "a");
        makeRawFile(folder, "\xff\xfe.tmp", "b");
        makeRawFile(folder, "na\xefve.jpg", "c");
        const Tree before = treeOf(folder);
        QVERIFY(run(folder, everything()).empty());
        QVERIFY(undoLatest().empty());
        QCOMPARE(treeOf(folder), before);
        removeTree(QFile::encodeName(folder));
    }

    // The program killed at any moment of a run: the journal tells exactly
    // what was done, and undoing it gives the folder back; also when it was
    // killed between the lines written ahead and the changes they name.
    void undoAfterAKillAtAnyMoment()
    {
        const QMap<QString, QByteArray> entries = {{"a0.jpg", "a"}, {"a1.jpg", "b"}, {"a2.png", "c"},
                                                   {"b.tmp", "d"},  {"c.jpg", "e"},  {"d.png", "f"}};
        const RunSettings s = everything().renameTo(QStringLiteral("a")).numberPerFolder();
        // Items of steps 1 to 4: 6 + 5 + 3 + 5; then up to 5 renames per folder.
        constexpr int items = 24;
        // Items 6 to 10 are the renames: the third is one of them.
        constexpr int thirdRename = 8;
        QRandomGenerator random(20261213);
        bool killedAhead = false;
        for (int round = 0; round < 16; ++round) {
            const int killAt = round < 2 ? round * (items - 1) : round == 2 ? thirdRename : int(random.bounded(items));
            const QString folder = m_folders.fresh(entries);
            const Tree before = treeOf(folder);
            const FolderIntake intake = takeInFolder(folder);
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                RunEngine engine(intake.rows, s, openedFolder(folder), journalFor(folder, intake));
                int item = 0;
                engine.setBeforeItem([&](RunStep, int) {
                    if (item++ == killAt)
                        raise(SIGKILL);
                });
                while (engine.step() != RunStep::Complete)
                    engine.doItem();
                while (!engine.renamePerFolderFor(std::chrono::nanoseconds(0))) {
                    if (item++ >= killAt)
                        raise(SIGKILL);
                }
                raise(SIGKILL);
            }
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            const std::optional<FoundRun> cut = runCutShort(journalFolder());
            QVERIFY(!cut || cut->isReadable());
            if (cut) {
                int renamedSoFar = 0;
                for (const char *listed : {"a0.jpg", "a1.jpg", "a2.png", "c.jpg", "d.png"})
                    renamedSoFar += QFile::exists(folder + QLatin1Char('/') + QLatin1String(listed)) ? 0 : 1;
                killedAhead |= readFile(cut->run.journalPath).count("\nrename - ") > renamedSoFar;
            }
            if (treeOf(folder) == before) {
                QVERIFY(!cut || cut->run.folderPath == folder);
                if (!cut)
                    continue;
            }
            QVERIFY2(cut && cut->run.folderPath == folder, qPrintable(QString::number(killAt)));
            const std::vector<Failure> failures = undoLatest();
            QVERIFY2(failures.empty(), qPrintable(QString::number(killAt) + ": " + failedNames(failures).join(' ')));
            QVERIFY2(treeOf(folder) == before, qPrintable(QString::number(killAt)));
            QVERIFY(!runCutShort(journalFolder()));
        }
        QVERIFY(killedAhead);
    }

    // A journal names changes a run was about to make: one never made is
    // passed over, also when both its names lead to the entry (two links),
    // and the rest is undone.
    void changesNeverMadeArePassedOver()
    {
        const QString folder = m_folders.fresh({{"a.jpg", "a"}, {"b.jpg", "b"}, {"c.jpg", "c"}});
        QCOMPARE(::link(QFile::encodeName(folder + QStringLiteral("/c.jpg")).constData(),
                        QFile::encodeName(folder + QStringLiteral("/d.jpg")).constData()),
                 0);
        const Tree before = treeOf(folder);
        const FolderIntake intake = takeInFolder(folder);
        QMap<QString, EntryIdentity> listed;
        for (const SourceRow &row : intake.rows)
            listed.insert(row.name, row.identity);
        RunJournal journal = journalFor(folder, intake);
        QVERIFY(journal.willDo(JournalAction::Rename, QString(), QStringLiteral("a.jpg"), QStringLiteral("p1.jpg"),
                               listed.value(QStringLiteral("a.jpg")))
                    .ok);
        QVERIFY(QFile::rename(folder + QStringLiteral("/a.jpg"), folder + QStringLiteral("/p1.jpg")));
        QVERIFY(journal.willDo(JournalAction::Rename, QString(), QStringLiteral("b.jpg"), QStringLiteral("p2.jpg"),
                               listed.value(QStringLiteral("b.jpg")))
                    .ok);
        QVERIFY(journal.willDo(JournalAction::Rename, QString(), QStringLiteral("c.jpg"), QStringLiteral("d.jpg"),
                               listed.value(QStringLiteral("c.jpg")))
                    .ok);
        QVERIFY(journal.finish(QStringLiteral("completed")).ok);
        QVERIFY(journal.syncResult().ok);
        const std::vector<Failure> failures = undoLatest();
        QVERIFY2(failures.empty(), qPrintable(failedNames(failures).join(' ')));
        QCOMPARE(treeOf(folder), before);
    }

    // An entry replaced while the run goes on, after the line of its rename
    // was written ahead: the run leaves it, says so in the journal, and undo
    // passes over its change and gives the others back.
    void anEntryReplacedAfterItsLineWentAhead()
    {
        const QString folder = m_folders.fresh({{"a.jpg", "a"}, {"b.jpg", "b"}, {"c.jpg", "c"}, {"d.jpg", "d"}});
        const FolderIntake intake = takeInFolder(folder);
        RunJournal journal = journalFor(folder, intake);
        const QString path = journal.path();
        {
            RunEngine engine(intake.rows, renumbered().settings(), openedFolder(folder), std::move(journal));
            engine.setBeforeItem([&](RunStep step, int item) {
                if (step == RunStep::Rename && item == 1) {
                    QVERIFY(QFile::remove(folder + QStringLiteral("/c.jpg")));
                    writeFile(folder + QStringLiteral("/c.jpg"), "new");
                }
            });
            runToCompletion(engine);
            QCOMPARE(failedNames(engine.failures()), QStringList{"c.jpg"});
        }
        QVERIFY(readFile(path).contains("\nunmade rename - c.jpg p3.jpg "));
        const std::vector<Failure> failures = undoLatest();
        QVERIFY2(failures.empty(), qPrintable(failedNames(failures).join(' ')));
        QCOMPARE(listing(folder), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
        QCOMPARE(readFile(folder + QStringLiteral("/c.jpg")), QByteArray("new"));
        QVERIFY(!runToUndo(journalFolder()));
    }

    // An entry changed since the run, a name taken since, a folder that
    // holds something new: each is left as it is and reported; the rest is
    // undone.
    void leavesWhatChangedSince()
    {
        const QString folder =
            m_folders.fresh({{"a.jpg", "a"}, {"b.jpg", "b"}, {"c.jpg", "c"}, {"d.jpg", "d"}, {"e.png", "e"}});
        const RunSettings s = renumbered().groupBy(Grouping::Extension);
        QVERIFY(run(folder, s).empty());
        // p1.jpg (was a.jpg) replaced by another file of that name.
        QVERIFY(QFile::remove(folder + QStringLiteral("/jpg/p1.jpg")));
        writeFile(folder + QStringLiteral("/jpg/p1.jpg"), "new");
        // The name b.jpg taken again.
        writeFile(folder + QStringLiteral("/b.jpg"), "other");
        // Something new in the png folder.
        writeFile(folder + QStringLiteral("/png/mine.txt"), "mine");
        const std::vector<Failure> failures = undoLatest();
        // Each under the name it has now, once.
        QMap<QString, QString> reasons;
        for (const Failure &failure : failures)
            reasons.insert(failure.name, failure.reason);
        QCOMPARE(int(failures.size()), reasons.size());
        QCOMPARE(reasons, (QMap<QString, QString>{
                              {"jpg/p1.jpg", "処理の後に別の項目に置き換えられています"},
                              {"p2.jpg", "元の名前「b.jpg」は別の項目が使っています"},
                              {"jpg", "フォルダが空ではないため残しました"},
                              {"png", "フォルダが空ではないため残しました"},
                          }));
        QCOMPARE(listing(folder), (QStringList{"b.jpg", "c.jpg", "d.jpg", "e.png", "jpg", "p2.jpg", "png"}));
        QCOMPARE(readFile(folder + QStringLiteral("/b.jpg")), QByteArray("other"));
        QCOMPARE(listing(folder + QStringLiteral("/jpg")), (QStringList{"p1.jpg"}));
        QCOMPARE(readFile(folder + QStringLiteral("/jpg/p1.jpg")), QByteArray("new"));
        QCOMPARE(listing(folder + QStringLiteral("/png")), (QStringList{"mine.txt"}));
    }

    // The renamed entry deleted and a new file made on its freed inode
    // number under its name: undo leaves the new file, told apart by its
    // birth time.
    void aNewFileOnTheFreedInodeIsNotTheOldOne()
    {
        const QString folder = m_folders.fresh({{"a.jpg", "a"}});
        QVERIFY(run(folder, renumbered()).empty());
        const QString renamed = folder + QStringLiteral("/p1.jpg");
        struct stat st;
        QCOMPARE(stat(QFile::encodeName(renamed).constData(), &st), 0);
        const ino_t freed = st.st_ino;
        QVERIFY(QFile::remove(renamed));
        QString taker;
        for (int i = 0; i < 64 && taker.isEmpty(); ++i) {
            const QString made = folder + QStringLiteral("/new%1").arg(i);
            writeFile(made, "new");
            if (stat(QFile::encodeName(made).constData(), &st) == 0 && st.st_ino == freed)
                taker = made;
        }
        for (const QString &name : listing(folder)) {
            if (folder + QLatin1Char('/') + name != taker)
                QVERIFY(QFile::remove(folder + QLatin1Char('/') + name));
        }
        if (taker.isEmpty())
            QSKIP("this file system did not give the freed inode number to a new file");
        QVERIFY(QFile::rename(taker, renamed));
        const std::vector<Failure> failures = undoLatest();
        QCOMPARE(failedNames(failures), QStringList{"p1.jpg"});
        QCOMPARE(failures[0].reason, QStringLiteral("処理の後に別の項目に置き換えられています"));
        QCOMPARE(listing(folder), QStringList{"p1.jpg"});
        QCOMPARE(readFile(renamed), QByteArray("new"));
    }

    // Another folder put where the run worked: nothing is touched.
    void refusesAFolderReplacedSince()
    {
        const QString folder = m_folders.fresh({{"a.jpg", "a"}});
        QVERIFY(run(folder, renumbered()).empty());
        QVERIFY(QDir().rename(folder, folder + QStringLiteral("-moved")));
        makeFolder(folder, {{"p1.jpg", "x"}});
        FileResult opened;
        QVERIFY(!RunUndo::open(checkedJournal(runToUndo(journalFolder())->run.journalPath), opened));
        QCOMPARE(opened.reason, QStringLiteral("処理の後に別のフォルダに置き換えられています"));
        QCOMPARE(listing(folder), (QStringList{"p1.jpg"}));
    }

    // Undoing again undoes the run before; a run that changed nothing is
    // passed over.
    void undoesRunsNewestFirst()
    {
        const QString folder = m_folders.fresh({{"a.jpg", "a"}, {"b.jpg", "b"}});
        const Tree before = treeOf(folder);
        QVERIFY(run(folder, renumbered()).empty());
        const RunSettings again = renumbered().renameTo(QStringLiteral("q"));
        QVERIFY(run(folder, again).empty());
        QVERIFY(run(folder, RunSettings()).empty());
        QCOMPARE(listing(folder), (QStringList{"q1.jpg", "q2.jpg"}));
        // Runs that ended are no runs cut short.
        QVERIFY(!runCutShort(journalFolder()));
        QVERIFY(undoLatest().empty());
        QCOMPARE(listing(folder), (QStringList{"p1.jpg", "p2.jpg"}));
        QVERIFY(undoLatest().empty());
        QCOMPARE(treeOf(folder), before);
        QVERIFY(!runToUndo(journalFolder()));
    }

    // A journal longer than what a summary reads: how it ended comes from
    // its tail; a last line cut short by a power cut is left out.
    void summaryOfALongJournal()
    {
        const QString folder = m_folders.fresh({});
        RunJournal journal = longJournal(folder);
        const QString path = journal.path();
        QVERIFY(journal.stepEnded(1).ok);
        QVERIFY(journal.stepEnded(2).ok);
        QVERIFY(journal.syncResult().ok);
        // Held while the run goes on.
        QCOMPARE(readSummary(path).state, FoundRun::State::InUse);
        QVERIFY(!runCutShort(journalFolder()));

        QVERIFY(journal.finish(QStringLiteral("completed")).ok);
        QVERIFY(journal.syncResult().ok);
        FoundRun found = readSummary(path);
        QVERIFY(found.isReadable());
        const RecordedRun &run = found.run;
        QCOMPARE(run.folderPath, folder);
        QCOMPARE(run.folder.id, (FileId{1, 2}));
        QVERIFY(run.hasChanges && run.ended && !run.undone);
        QCOMPARE(run.lastStepEnded, 2);
        QVERIFY(!runCutShort(journalFolder()));

        // A last line cut short, as a power cut leaves it, is left out; the
        // mark added after it is a line of its own.
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("rename - a b");
        file.close();
        std::unique_ptr<UndoJournal> checked = checkedJournal(path);
        QVERIFY2(checked->checked().ok, qPrintable(checked->checked().reason));
        QCOMPARE(checked->changeCount(), 3000);
        RecordedChange last;
        QVERIFY(checked->change(2999, last).ok);
        QCOMPARE(last.name, QStringLiteral("photo 2999.jpg"));
        QCOMPARE(last.target, QStringLiteral("p2999.jpg"));
        RecordedChange first;
        QVERIFY(checked->change(0, first).ok);
        QCOMPARE(first.name, QStringLiteral("photo 0.jpg"));
        QVERIFY(checked->mark(UndoMark::Undone).ok);
        checked.reset();
        const QList<QByteArray> lines = readFile(path).split('\n');
        QCOMPARE(lines.mid(lines.size() - 3, 2).constFirst(), QByteArray("end completed"));
        QVERIFY(lines[lines.size() - 2].startsWith("undone "));
        QVERIFY(lines.constLast().isEmpty());
        found = readSummary(path);
        QVERIFY(found.isReadable() && found.run.undone);
        QVERIFY(!runToUndo(journalFolder()));
    }
};

QUILLET_CORE_TEST_MAIN(UndoTest)
#include "test_undo.moc"
