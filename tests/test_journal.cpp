// The run's journal: every change in it, in order, before it is made;
// names byte for byte; a change it cannot record is not made; the last
// journals kept.

#include "CoreTestSupport.h"

#include "core/job/FolderIntake.h"
#include "core/journal/JournalFormat.h"
#include "core/journal/JournalReader.h"
#include "core/platform/FileName.h"
#include "core/journal/RunJournal.h"
#include "core/journal/UndoJournal.h"
#include "core/run/RunEngine.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing;

namespace {

// The journal's lines, each cut to its first `fields` fields.
QStringList linesOf(const QString &path, int fields)
{
    QStringList lines;
    for (const QByteArray &line : readFile(path).split('\n')) {
        if (!line.isEmpty())
            lines << QString::fromLatin1(line.split(' ').mid(0, fields).join(' '));
    }
    return lines;
}

} // namespace

class JournalTest : public QObject
{
    Q_OBJECT

    CaseFolders m_folders;

private slots:
    void journalsLiveInTheStateFolder()
    {
        QCOMPARE(journalFolder(), qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/quillet"));
    }

    // Each change, before it is made, with the step ends; the journal's
    // file holds a change's line already when the engine is about to do
    // the next item.
    void recordsEveryChangeInOrder()
    {
        const QString folder = m_folders.fresh({{"a.jpg", "a"}, {"b.png", "b"}, {"old.txt", "t"}});
        const FolderIntake intake = takeInFolder(folder);
        RunSettings s = runSettings()
            .renameTo(QStringLiteral("p"))
            .from(1)
            .groupBy(Grouping::Extension)
            .deleteWhen(DeleteField::Extension, QStringLiteral("txt"));
        RunJournal journal = journalFor(folder, intake);
        const QString path = journal.path();
        RunEngine run(intake.rows, s, openedFolder(folder), std::move(journal));
        // Before each item, every entry no longer under its listed name has
        // its change in the journal already.
        QStringList unrecorded;
        run.setBeforeItem([&](RunStep, int) {
            const QString lines = linesOf(path, 3).join(QLatin1Char('\n'));
            for (const QString &name : {QStringLiteral("a.jpg"), QStringLiteral("b.png"), QStringLiteral("old.txt")}) {
                if (!QFile::exists(folder + QLatin1Char('/') + name) && !lines.contains(QLatin1Char(' ') + name))
                    unrecorded << name;
            }
        });
        QVERIFY(isOpenHere(path));
        runToCompletion(run);
        QVERIFY(run.failures().empty());
        QVERIFY(unrecorded.isEmpty());
        // Synced and closed by the time completion is known.
        QVERIFY(!isOpenHere(path));
        QCOMPARE(linesOf(path, 4), (QStringList{
                                       "quillet-journal 1",
                                       "folder " + QString::fromLatin1(QFile::encodeName(folder).toPercentEncoding("/._~", "-"))
                                           + ' ' + QString::number(intake.folder.device) + ' '
                                           + QString::number(intake.folder.inode),
                                       "started " + linesOf(path, 2)[2].section(' ', 1),
                                       "trash - old.txt -",
                                       "step 1",
                                       "rename - a.jpg p1.jpg",
                                       "rename - b.png p2.png",
                                       "step 2",
                                       "mkdir - jpg -",
                                       "made - jpg -",
                                       "mkdir - png -",
                                       "made - png -",
                                       "step 3",
                                       "move - p1.jpg jpg",
                                       "move - p2.png png",
                                       "step 4",
                                       "end completed",
                                   }));
        // The entries as they were listed: device and inode.
        const QStringList rename = linesOf(path, 6)[5].split(QLatin1Char(' '));
        QCOMPARE(rename.mid(4), (QStringList{QString::number(intake.rows[0].identity.id.device),
                                             QString::number(intake.rows[0].identity.id.inode)}));
    }

    // Numbering again per folder: the renames name the group folder they
    // happen in, and the journal ends after them.
    void perFolderRenamesNameTheirFolder()
    {
        const QString folder = m_folders.fresh({{"a.jpg", ""}, {"b.png", ""}, {"c.jpg", ""}});
        const FolderIntake intake = takeInFolder(folder);
        RunSettings s = runSettings()
            .numbered(NumberPosition::AfterName)
            .from(1)
            .groupBy(Grouping::Extension)
            .numberPerFolder();
        RunJournal journal = journalFor(folder, intake);
        const QString path = journal.path();
        RunEngine run(intake.rows, s, openedFolder(folder), std::move(journal));
        runToCompletion(run);
        const QStringList lines = linesOf(path, 4);
        QCOMPARE(lines.mid(lines.size() - 3),
                 (QStringList{"rename png b2.png b1.png", "rename jpg c3.jpg c2.jpg", "end completed"}));
    }

    // A name that is not UTF-8 is recorded with its very bytes.
    void namesByteForByte()
    {
        const QString folder = m_folders.fresh({});
        const QByteArray raw = QFile::encodeName(folder) + "/caf\xe9 \n.txt";
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        close(fd);
        const FolderIntake intake = takeInFolder(folder);
        RunSettings s = runSettings().renameTo(QStringLiteral("x"));
        RunJournal journal = journalFor(folder, intake);
        const QString path = journal.path();
        RunEngine run(intake.rows, s, openedFolder(folder), std::move(journal));
        runToCompletion(run);
        QVERIFY(run.failures().empty());
        const QList<QByteArray> rename = readFile(path).split('\n')[4].split(' ');
        QCOMPARE(rename[0], QByteArray("rename"));
        QCOMPARE(QByteArray::fromPercentEncoding(rename[2]), QByteArray("caf\xe9 \n.txt"));
        QCOMPARE(QByteArray::fromPercentEncoding(rename[3]), QByteArray("x0.txt"));
    }

    // A field holds the name's bytes with all but letters, digits and
    // "/._~" percent-encoded, "-" alone standing for no name.
    void fieldsArePercentEncoded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("none") << QString() << QByteArray("-");
        QTest::newRow("plain") << QStringLiteral("IMG_0001.JPG") << QByteArray("IMG_0001.JPG");
        QTest::newRow("ASCII to encode") << QStringLiteral("a b-c%d+e\n") << QByteArray("a%20b%2Dc%25d%2Be%0A");
        QTest::newRow("a dash alone") << QStringLiteral("-") << QByteArray("%2D");
        QTest::newRow("UTF-8") << QStringLiteral("写真 é.jpg") << QByteArray("%E5%86%99%E7%9C%9F%20%C3%A9.jpg");
        QTest::newRow("not UTF-8") << fs::nameText(QByteArray("caf\xe9~")) << QByteArray("caf%E9~");
    }
    void fieldsArePercentEncoded()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, field);
        QCOMPARE(journal::field(name), field);
        QCOMPARE(journal::textOf(field), name);
    }

    // When the journal cannot take a line, the change is not made and the
    // failure says why.
    void aChangeTheJournalCannotTakeIsNotMade()
    {
        const QString folder = m_folders.fresh({{"a.jpg", "a"}, {"b.jpg", "b"}});
        const FolderIntake intake = takeInFolder(folder);
        RunSettings s = runSettings().renameTo(QStringLiteral("p")).from(1);
        RunJournal journal = journalFor(folder, intake);
        struct stat st;
        QCOMPARE(stat(QFile::encodeName(journal.path()).constData(), &st), 0);
        RunEngine run(intake.rows, s, openedFolder(folder), std::move(journal));
        // Not a byte more in any file from here on.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit normal;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &normal), 0);
        struct rlimit full = normal;
        full.rlim_cur = static_cast<rlim_t>(st.st_size);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
        runToCompletion(run);
        setrlimit(RLIMIT_FSIZE, &normal);
        QCOMPARE(listing(folder), (QStringList{"a.jpg", "b.jpg"}));
        QCOMPARE(run.renamedCount(), 0);
        QStringList failed;
        for (const Failure &failure : run.failures()) {
            QVERIFY(failure.reason.startsWith(QStringLiteral("記録を書けないため処理しませんでした")));
            failed << failure.name;
        }
        QVERIFY(failed.contains(QStringLiteral("a.jpg")) && failed.contains(QStringLiteral("b.jpg")));
    }

    // The lines of the renames a run makes next are in the file before the
    // first of them, written together, and each change has one line: a
    // change written ahead is not written again.
    void linesGoAheadOfTheirChanges()
    {
        QMap<QString, QByteArray> entries;
        for (int i = 0; i < 600; ++i)
            entries.insert(QStringLiteral("a%1.jpg").arg(i, 3, 10, QLatin1Char('0')), {});
        const QString folder = m_folders.fresh(entries);
        const FolderIntake intake = takeInFolder(folder);
        RunJournal journal = journalFor(folder, intake);
        const QString path = journal.path();
        RunEngine run(intake.rows, runSettings().renameTo(QStringLiteral("p")).from(1), openedFolder(folder),
                      std::move(journal));
        const auto renameLines = [&] { return int(linesOf(path, 1).count(QStringLiteral("rename"))); };
        QMap<int, int> linesBeforeItem;
        run.setBeforeItem([&](RunStep step, int item) {
            if (step == RunStep::Rename && (item == 1 || item == 300))
                linesBeforeItem.insert(item, renameLines());
        });
        runToCompletion(run);
        QVERIFY(run.failures().empty());
        QCOMPARE(linesBeforeItem, (QMap<int, int>{{1, 256}, {300, 512}}));
        QCOMPARE(renameLines(), 600);
    }

    // A write the disk refuses half-way leaves no line cut short: the
    // journal reads back whole, the changes it could not take are not
    // made, and undo gives the folder back.
    void aWriteCutShortLeavesWholeLines_data()
    {
        QTest::addColumn<double>("linesOfRoom");
        QTest::addColumn<int>("renamed");
        QTest::newRow("no room") << 0.0 << 0;
        QTest::newRow("room for a line and a half") << 1.5 << 1;
    }
    void aWriteCutShortLeavesWholeLines()
    {
        QFETCH(double, linesOfRoom);
        QFETCH(int, renamed);
        const QString folder = m_folders.fresh({{"a.jpg", "a"}, {"b.jpg", "b"}, {"c.jpg", "c"}});
        const Tree before = treeOf(folder);
        const FolderIntake intake = takeInFolder(folder);
        RunJournal journal = journalFor(folder, intake);
        const QString path = journal.path();
        const EntryIdentity &first = intake.rows[0].identity;
        const QByteArray firstLine = "rename - a.jpg p1.jpg " + QByteArray::number(qulonglong(first.id.device)) + ' '
                                     + QByteArray::number(qulonglong(first.id.inode)) + ' '
                                     + QByteArray::number(qlonglong(first.born)) + '\n';
        struct stat st;
        QCOMPARE(stat(QFile::encodeName(path).constData(), &st), 0);
        {
            RunEngine run(intake.rows, runSettings().renameTo(QStringLiteral("p")).from(1), openedFolder(folder),
                          std::move(journal));
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit normal;
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &normal), 0);
            struct rlimit full = normal;
            // The end of step 1 first, then the renames.
            full.rlim_cur = static_cast<rlim_t>(st.st_size + qsizetype(sizeof "step 1\n") - 1
                                                + qsizetype(linesOfRoom * double(firstLine.size())));
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
            runToCompletion(run);
            setrlimit(RLIMIT_FSIZE, &normal);
            QCOMPARE(run.renamedCount(), renamed);
        }
        {
            const std::unique_ptr<UndoJournal> readBack = checkedJournal(path);
            QVERIFY(readBack);
            QVERIFY2(readBack->checked().ok, qPrintable(readBack->checked().reason));
            QCOMPARE(int(readBack->changeCount()), renamed);
        }
        QVERIFY(readFile(path).endsWith('\n'));
        if (renamed > 0) {
            QVERIFY(readFile(path).contains(firstLine));
            QVERIFY(undoLatest().empty());
        }
        QCOMPARE(treeOf(folder), before);
    }

    // The journal is synced at the end of every step, before the next
    // step's first change, and at the end of the run.
    void eachStepEndsOnTheDisk()
    {
        const QString folder = m_folders.fresh({{"a.jpg", "a"}, {"b.png", "b"}});
        const FolderIntake intake = takeInFolder(folder);
        RunSettings s = runSettings().renameTo(QStringLiteral("p")).groupBy(Grouping::Extension);
        RunJournal journal = journalFor(folder, intake);
        // (The start's sync was begun before the test stood in for it.)
        std::atomic<int> syncs = 0;
        journal.setSyncFunction([&](int fd) {
            ++syncs;
            return fdatasync(fd);
        });
        QMap<RunStep, int> syncedBeforeStep;
        {
            RunEngine run(intake.rows, s, openedFolder(folder), std::move(journal));
            run.setBeforeItem([&](RunStep step, int item) {
                if (item == 0)
                    syncedBeforeStep.insert(step, syncs);
            });
            runToCompletion(run);
            QVERIFY(run.failures().empty());
        }
        QCOMPARE(syncedBeforeStep, (QMap<RunStep, int>{{RunStep::Collect, 0},
                                                       {RunStep::Rename, 1},
                                                       {RunStep::MakeFolders, 2},
                                                       {RunStep::MoveIntoFolders, 3}}));
        QCOMPARE(syncs, 5);
    }

    // A sync that fails (an I/O error) stops every change after it, as a
    // line that cannot be written does: nothing more is sure to be on the
    // disk.
    void aFailedSyncStopsTheChanges()
    {
        const QString folder = m_folders.fresh({{"a.jpg", "a"}, {"b.jpg", "b"}});
        const FolderIntake intake = takeInFolder(folder);
        RunSettings s = runSettings().renameTo(QStringLiteral("p")).from(1);
        RunJournal journal = journalFor(folder, intake);
        const QString path = journal.path();
        // The start's sync was begun already; the one at the end of step 1
        // fails.
        journal.setSyncFunction([](int) {
            errno = EIO;
            return -1;
        });
        RunEngine run(intake.rows, s, openedFolder(folder), std::move(journal));
        runToCompletion(run);
        QCOMPARE(listing(folder), (QStringList{"a.jpg", "b.jpg"}));
        QCOMPARE(run.renamedCount(), 0);
        const QString why = QStringLiteral("記録を書けないため処理しませんでした（%1）").arg(FileResult::failed(EIO).reason);
        QStringList failed;
        for (const Failure &failure : run.failures()) {
            QCOMPARE(failure.reason, why);
            failed << failure.name;
        }
        QVERIFY(failed.contains(path));
        QVERIFY(failed.contains(QStringLiteral("a.jpg")) && failed.contains(QStringLiteral("b.jpg")));
    }

    // Of the journals in the folder, the newest stay.
    void keepsTheNewest()
    {
        const QString folder = m_folders.fresh({});
        const QString journals = m_folders.filePath(QStringLiteral("journals"));
        QStringList made;
        for (int i = 0; i < 5; ++i) {
            FileResult started;
            const RunJournal journal = RunJournal::start(journals, folder, FolderIdentity(), 3, started);
            QVERIFY(started.ok);
            made << QFileInfo(journal.path()).fileName();
        }
        QCOMPARE(QDir(journals).entryList(QDir::Files, QDir::Name), made.mid(2));
    }
};

QUILLET_CORE_TEST_MAIN(JournalTest)
#include "test_journal.moc"
