// A journal is data that may be wrong: damaged or edited journals are never
// acted on and never passed over in silence, a run still going is never
// undone, a huge journal is refused without being read, and only Quillet's
// own journal files are read or removed.

#include "CoreTestSupport.h"

#include "core/journal/JournalFiles.h"
#include "core/journal/JournalReader.h"
#include "core/journal/UndoJournal.h"
#include "core/run/RunUndo.h"

#include <QRegularExpression>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing;

namespace {

RunSettings groupedByExtension()
{
    return runSettings().renameTo(QStringLiteral("p")).from(1).groupBy(Grouping::Extension);
}

QString run(const QString &folder, const RunSettings &s)
{
    const FolderIntake intake = takeInFolder(folder);
    RunJournal journal = journalFor(folder, intake);
    const QString path = journal.path();
    RunEngine engine(intake.rows, s, openedFolder(folder), std::move(journal));
    runToCompletion(engine);
    [&] { QVERIFY(engine.failures().empty()); }();
    return path;
}

// Why undo would not undo the run of `path`: the first refusal on the way
// from finding the run to opening its folder; empty when it would.
QString refusal(const QString &path)
{
    const FoundRun found = readSummary(path);
    if (!found.isReadable())
        return found.reason;
    std::unique_ptr<UndoJournal> journal = checkedJournal(path);
    if (!journal)
        return QStringLiteral("not opened");
    FileResult opened;
    return RunUndo::open(std::move(journal), opened) ? QString() : opened.reason;
}

void undoAll(const QString &path)
{
    FileResult opened;
    const std::unique_ptr<RunUndo> undo = RunUndo::open(checkedJournal(path), opened);
    [&] { QVERIFY2(undo, qPrintable(opened.reason)); }();
    while (undo && !undo->finished())
        undo->undoFor(std::chrono::hours(1));
    [&] { QVERIFY(undo && undo->failures().empty() && undo->recordOutcome().ok); }();
}

QString encoded(const QString &path)
{
    return QString::fromLatin1(QFile::encodeName(path).toPercentEncoding("/._~", "-"));
}

} // namespace

class JournalCheckTest : public QObject
{
    Q_OBJECT

    CaseFolders m_folders;
    QString m_case; // the folder of the case under way

    QString journals() const { return journalFolder(); }

private slots:
    void init()
    {
        m_case = m_folders.fresh();
        keepJournalsIn(m_case + QStringLiteral("/state"));
    }

    // The newest run's journal edited as by hand or damaged: undo and the
    // start-up caution name that run and why, nothing anywhere changes, the
    // run before is not taken instead, and once set aside it is.
    void damagedJournalsAreNeverActedOn_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("refused");
        const QString line = QStringLiteral("行目の形式が違います");
        QTest::newRow("a name climbing out") << "rename - a\\.jpg " << "rename - ..%2Fescaped.jpg " << line;
        QTest::newRow("a name that is ..") << "rename - a\\.jpg " << "rename - .. " << line;
        QTest::newRow("a new name climbing out") << "p1\\.jpg " << "..%2Fp1.jpg " << line;
        QTest::newRow("a name holding a NUL") << "rename - a\\.jpg " << "rename - a%00.jpg " << line;
        QTest::newRow("an empty name") << "rename - a\\.jpg " << "rename - - " << line;
        QTest::newRow("a group folder climbing out") << "move - p1\\.jpg jpg " << "move - p1.jpg ..%2Fnewdir " << line;
        QTest::newRow("a folder field that is ..") << "move - p1\\.jpg jpg " << "move - p1.jpg .. " << line;
        QTest::newRow("a folder the run never made") << "move - p1\\.jpg jpg " << "move - p1.jpg other " << line;
        QTest::newRow("renames in a folder climbing out") << "rename - b\\.jpg " << "rename ..%2Fup b.jpg " << line;
        QTest::newRow("a device that is no number") << "(rename - a\\.jpg p1\\.jpg )(\\d+)" << "\\1x\\2" << line;
        QTest::newRow("a birth time that is no number") << "(rename - a\\.jpg p1\\.jpg \\d+ \\d+ )\\d+" << "\\1now"
                                                        << line;
        QTest::newRow("a field missing") << "(rename - a\\.jpg p1\\.jpg \\d+ \\d+) \\d+" << "\\1" << line;
        // Entries are told by their look (a card) in every change or none.
        QTest::newRow("a look in a journal told by inodes") << "(rename - a\\.jpg p1\\.jpg \\d+ \\d+ \\d+)"
                                                            << "\\1 file 1 2" << line;
        QTest::newRow("changes without the look the head asks for") << "^(quillet-journal 1\\nfolder \\S+ \\d+ \\d+)"
                                                                    << "\\1 look -" << line;
        QTest::newRow("a line cut in the middle") << "(rename - b\\.jpg p2)[^\\n]*" << "\\1" << line;
        QTest::newRow("an unknown word") << "step 1\\n" << "step 1\nchmod - a.jpg - 1 2 3\n" << line;
        QTest::newRow("unmade, with no change") << "step 1\\n" << "step 1\nunmade\n" << line;
        QTest::newRow("unmade, an unknown change") << "step 1\\n" << "step 1\nunmade chmod - a.jpg - 1 2 3\n" << line;
        QTest::newRow("an empty line") << "step 1\\n" << "step 1\n\n" << line;
        QTest::newRow("a change after the end") << "\\z" << "end completed\nrename - c.png x.png 1 2 0\n" << line;
        QTest::newRow("another header") << "^quillet-journal 1" << "quillet-journal 9" << "形式が違います";
        QTest::newRow("cut short in its head") << "^(quillet-journal 1\\nfold)[\\s\\S]*" << "\\1"
                                               << "始めの部分で途切れています";
        QTest::newRow("a header naming another folder")
            << "^(quillet-journal 1\\nfolder )\\S+" << "\\1" + encoded(m_folders.upcoming() + "/before")
            << "処理の後に別のフォルダに置き換えられています";
        // A last line cut short, as a crash leaves it, is no damage.
        QTest::newRow("the last line cut short") << "\\z" << "rename - c.png p3" << QString();
    }

    void damagedJournalsAreNeverActedOn()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, refused);
        const QString before = m_case + QStringLiteral("/before");
        const QString work = m_case + QStringLiteral("/work");
        makeFolder(before, {{"x.jpg", "x"}});
        makeFolder(work, {{"a.jpg", "a"}, {"b.jpg", "b"}, {"c.png", "c"}});
        const Tree original = treeOf(m_case + QStringLiteral("/work"));
        const QString first = run(before, groupedByExtension());
        const QString newest = run(work, groupedByExtension());
        // Cut short: the start-up caution looks at it too.
        QString text = QString::fromLatin1(readFile(newest)).remove(QStringLiteral("end completed\n"));
        text.replace(QRegularExpression(pattern), replacement);
        QFile file(newest);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toLatin1());
        file.close();
        const QByteArray firstJournal = readFile(first);
        const QByteArray damaged = readFile(newest);
        const auto everything = [&] {
            Tree tree = treeOf(m_case);
            tree.removeIf([](const auto &entry) { return entry.key().startsWith("/state"); });
            return tree;
        };
        const Tree disk = everything();

        QCOMPARE(runToUndo(journals())->run.journalPath, newest);
        QCOMPARE(runCutShort(journals())->run.journalPath, newest);
        const QString why = refusal(newest);
        if (refused.isEmpty()) {
            QVERIFY2(why.isEmpty(), qPrintable(why));
            undoAll(newest);
            QCOMPARE(treeOf(work), original);
            QCOMPARE(runToUndo(journals())->run.journalPath, first);
            return;
        }
        QVERIFY2(why.contains(refused), qPrintable(why));
        QCOMPARE(everything(), disk);
        QCOMPARE(readFile(first), firstJournal);
        QCOMPARE(readFile(newest), damaged);

        QVERIFY(setJournalAside(newest).ok);
        QCOMPARE(runToUndo(journals())->run.journalPath, first);
        QVERIFY(!runCutShort(journals()));
    }

    // A journal of 3 GiB (sparse) with a sound head is refused at once,
    // without being read; damage beyond what a summary reads is found by the
    // check before anything is undone.
    void hugeAndLongJournals()
    {
        const QString folder = m_case + QStringLiteral("/work");
        makeFolder(folder, {});
        RunJournal journal = longJournal(folder);
        const QString long_ = journal.path();
        QVERIFY(journal.finish(QStringLiteral("completed")).ok);
        QVERIFY(journal.syncResult().ok);
        QByteArray text = readFile(long_);
        text.replace("rename - photo%202500.jpg p2500.jpg", "rename - photo%202500.jpg ..%2Fp2500.jpg");
        writeFile(long_, text);
        QVERIFY2(readSummary(long_).isReadable(), qPrintable(readSummary(long_).reason));
        QVERIFY(checkedJournal(long_)->checked().reason.contains(QStringLiteral("2504 行目の形式が違います")));

        const QString huge = journals() + QStringLiteral("/run-29991231-235959-999-00.journal");
        writeFile(huge, "quillet-journal 1\nfolder " + encoded(folder).toLatin1()
                            + " 1 2\nstarted 2026-12-14T10:00:00\nrename - a.jpg b.jpg 1 3 0\n");
        QVERIFY(QFile::resize(huge, qint64(3) << 30));
        const std::optional<FoundRun> cut = runCutShort(journals());
        QVERIFY(cut && cut->run.journalPath == huge);
        QCOMPARE(cut->state, FoundRun::State::Unreadable);
        QCOMPARE(cut->reason, QStringLiteral("処理の記録を読めません（大きすぎます）"));
        QCOMPARE(checkedJournal(huge)->checked().reason, cut->reason);
        QVERIFY(setJournalAside(huge).ok);
        QVERIFY(!runCutShort(journals()));
        QCOMPARE(runToUndo(journals())->run.journalPath, long_);
    }

    // A run holds its journal until it ends: another process's start-up
    // check passes over it, undo says it is in use, and nothing removes or
    // marks it meanwhile.
    void aRunInProgressIsNeverUndone()
    {
        const QString folder = m_case + QStringLiteral("/work");
        makeFolder(folder, {{"a.jpg", "a"}, {"b.jpg", "b"}});
        int toParent[2];
        int toChild[2];
        QVERIFY(pipe(toParent) == 0 && pipe(toChild) == 0);
        const FolderIntake intake = takeInFolder(folder);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            RunSettings s = runSettings().renameTo(QStringLiteral("p"));
            RunEngine engine(intake.rows, s, openedFolder(folder), journalFor(folder, intake));
            bool told = false;
            engine.setBeforeItem([&](RunStep step, int) {
                // Halfway through the renames, the parent looks.
                if (step == RunStep::Rename && engine.renamedCount() == 1 && !told) {
                    told = true;
                    char go = 0;
                    if (write(toParent[1], "r", 1) != 1 || read(toChild[0], &go, 1) != 1)
                        _exit(3);
                }
            });
            runToCompletion(engine);
            _exit(engine.failures().empty() ? 0 : 4);
        }
        char ready = 0;
        QCOMPARE(read(toParent[0], &ready, 1), 1);
        const QString held = journalsIn(journals()).constFirst();
        const QString path = journals() + QLatin1Char('/') + held;
        const QByteArray lines = readFile(path);

        const std::optional<FoundRun> found = runToUndo(journals());
        QVERIFY(found);
        QCOMPARE(found->state, FoundRun::State::InUse);
        QCOMPARE(found->reason, QStringLiteral("別のウィンドウで処理中です"));
        QVERIFY(!runCutShort(journals()));
        FileResult opened;
        QVERIFY(!UndoJournal::open(path, opened));
        QCOMPARE(opened.reason, QStringLiteral("別のウィンドウで処理中です"));
        QVERIFY(!setJournalAside(path).ok);
        removeJournals(journals(), {held});
        QCOMPARE(readFile(path), lines);

        QCOMPARE(write(toChild[1], "g", 1), 1);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(listing(folder), (QStringList{"p0.jpg", "p1.jpg"}));
        QVERIFY(runToUndo(journals())->isReadable());
        undoAll(path);
        QCOMPARE(listing(folder), (QStringList{"a.jpg", "b.jpg"}));
    }

    // Only files named as Quillet names its journals, regular files of the
    // user's, count: strays are neither the newest run nor removed, a link
    // is not followed, and through a state folder that is a link nothing is
    // removed at all.
    void onlyItsOwnJournals()
    {
        const QString folder = m_case + QStringLiteral("/work");
        makeFolder(folder, {{"a.jpg", "a"}});
        const QString foreign = m_case + QStringLiteral("/foreign");
        const QString ours = QStringLiteral("run-20200101-000000-000-00.journal");
        makeFolder(journals(), {{"zzz.journal", "quillet-journal 1\n"}, {"notes.journal", "mine"}});
        makeFolder(foreign, {{"a.journal", "theirs"}, {ours, "theirs"}});
        QVERIFY(QFile::link(foreign + QLatin1Char('/') + ours,
                            journals() + QStringLiteral("/run-29991231-000000-000-00.journal")));
        RunSettings s = runSettings().renameTo(QStringLiteral("p"));
        QStringList made;
        for (int i = 0; i < 3; ++i) {
            FileResult started;
            const RunJournal journal = RunJournal::start(journals(), folder, folderWithId(FileId{1, 2}), 2, started);
            QVERIFY(started.ok);
            made << QFileInfo(journal.path()).fileName();
        }
        QCOMPARE(journalsIn(journals()), (QStringList{made[2], made[1]}));
        QCOMPARE(listing(journals()), (QStringList{"notes.journal", made[1], made[2],
                                                   "run-29991231-000000-000-00.journal", "zzz.journal"}));
        QCOMPARE(readFile(foreign + QLatin1Char('/') + ours), QByteArray("theirs"));

        // The state folder a link to a folder of others' journals.
        QVERIFY(QDir(journals()).removeRecursively());
        QVERIFY(QFile::link(foreign, journals()));
        const QStringList theirs = listing(foreign);
        for (int i = 0; i < 3; ++i) {
            FileResult started;
            const RunJournal journal = RunJournal::start(journals(), folder, folderWithId(FileId{1, 2}), 1, started);
            QVERIFY(started.ok);
        }
        QCOMPARE(listing(foreign).size(), theirs.size() + 3);
        for (const QString &name : theirs)
            QVERIFY(QFile::exists(foreign + QLatin1Char('/') + name));
    }

    // Marked undone only for what was undone: a part undone is marked so
    // and stays the run to undo; undoing again does the rest.
    void partlyUndoneRunsCanBeTriedAgain()
    {
        const QString folder = m_case + QStringLiteral("/work");
        makeFolder(folder, {{"a.jpg", "a"}, {"b.jpg", "b"}});
        RunSettings s = runSettings().renameTo(QStringLiteral("p")).from(1);
        const QString path = run(folder, s);
        writeFile(folder + QStringLiteral("/a.jpg"), "mine");
        const auto undoOnce = [&] {
            FileResult opened;
            std::unique_ptr<RunUndo> undo = RunUndo::open(checkedJournal(path), opened);
            while (undo && !undo->finished())
                undo->undoFor(std::chrono::hours(1));
            [&] { QVERIFY(undo && undo->recordOutcome().ok); }();
            return undo ? undo->outcome() : RunUndo::Outcome::Nothing;
        };
        QCOMPARE(undoOnce(), RunUndo::Outcome::Part);
        QVERIFY(readFile(path).contains("\npartly-undone "));
        QCOMPARE(listing(folder), (QStringList{"a.jpg", "b.jpg", "p1.jpg"}));
        QCOMPARE(runToUndo(journals())->run.journalPath, path);

        // Nothing more can be undone while the name is taken: not marked.
        const QByteArray partly = readFile(path);
        QCOMPARE(undoOnce(), RunUndo::Outcome::Nothing);
        QCOMPARE(readFile(path), partly);

        QVERIFY(QFile::remove(folder + QStringLiteral("/a.jpg")));
        QCOMPARE(undoOnce(), RunUndo::Outcome::Whole);
        QCOMPARE(listing(folder), (QStringList{"a.jpg", "b.jpg"}));
        QCOMPARE(readFile(folder + QStringLiteral("/a.jpg")), QByteArray("a"));
        QVERIFY(!runToUndo(journals()));
    }
};

QUILLET_CORE_TEST_MAIN(JournalCheckTest)
#include "test_journal_check.moc"
