// The run engine on its own, with no window: the order of its steps and
// items, what it reports between items, and slices of items at a time.

#include "CoreTestSupport.h"

#include "core/job/FolderIntake.h"
#include "core/job/ListOrder.h"
#include "core/platform/FileName.h"
#include "core/run/RunEngine.h"

#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing;

namespace {

// The names of a folder's entries as bytes, sorted: Qt's own listing would
// turn bytes that are not UTF-8 into U+FFFD.
QByteArrayList rawListing(const QByteArray &folder)
{
    QByteArrayList names;
    DIR *dir = opendir(folder.constData());
    if (!dir)
        return names;
    while (dirent *d = readdir(dir)) {
        const QByteArray name(d->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Steps as letters: C collect, R rename, M make folders, V move, D done.
QChar letterOf(RunStep step)
{
    return QStringLiteral("CRMVD").at(static_cast<int>(step) - 1);
}

} // namespace

class RunEngineTest : public QObject
{
    Q_OBJECT

    CaseFolders m_folders;

    // A folder holding the given entries, taken in.
    QString folderWith(const QMap<QString, QByteArray> &entries, FolderIntake &intake)
    {
        const QString folder = m_folders.fresh(entries);
        intake = takeInFolder(folder);
        return folder;
    }

    static RunEngine engineFor(const FolderIntake &intake, const QString &folder, const RunSettings &settings)
    {
        FileResult opened;
        return RunEngine(intake.rows, settings, OpenFolder::open(folder, opened));
    }

private slots:
    // Every item is announced before it is done, step by step in order; a
    // run without folders goes from renaming to completion.
    void stepsAndItemsInOrder_data()
    {
        QTest::addColumn<bool>("folders");
        QTest::addColumn<QString>("items");
        QTest::newRow("rename only") << false << "C0 C1 C2 R0 R1 R2";
        QTest::newRow("a folder per extension") << true << "C0 C1 C2 R0 R1 R2 M0 M1 V0 V1 V2";
    }
    void stepsAndItemsInOrder()
    {
        QFETCH(bool, folders);
        QFETCH(QString, items);
        FolderIntake intake;
        const QString folder = folderWith({{"a.jpg", "1"}, {"b.png", "2"}, {"c.jpg", "3"}}, intake);
        RunSettingsBuilder s = runSettings().renameTo(QStringLiteral("n")).from(1);
        if (folders)
            s.groupBy(Grouping::Extension);
        RunEngine run = engineFor(intake, folder, s);
        QStringList announced;
        run.setBeforeItem([&](RunStep step, int item) { announced << letterOf(step) + QString::number(item); });
        int guard = 0;
        while (run.step() != RunStep::Complete && ++guard < 100)
            run.doItem();
        QCOMPARE(announced.join(QLatin1Char(' ')), items);
        QVERIFY(run.failures().empty());
        QCOMPARE(run.renamedCount(), 3);
        QCOMPARE(run.readyFolderCount(), folders ? 2 : 0);
        QCOMPARE(listing(folder), folders ? (QStringList{"jpg", "png"}) : (QStringList{"n1.jpg", "n2.png", "n3.jpg"}));
        // Completion does nothing more.
        run.doItem();
        QCOMPARE(run.step(), RunStep::Complete);
    }

    // A slice of items ends with its step, so the window can show the next
    // step begin; a listing with nothing in it still passes every step.
    void slicesEndWithTheirStep()
    {
        FolderIntake intake;
        const QString folder =
            folderWith({{"1.txt", ""}, {"2.txt", ""}, {"3.txt", ""}, {"4.txt", ""}, {"5.txt", ""}}, intake);
        RunSettings s = runSettings().deleteWhen(DeleteField::Extension, QStringLiteral("txt"));
        RunEngine run = engineFor(intake, folder, s);
        run.doItemsFor(std::chrono::hours(1));
        QCOMPARE(run.step(), RunStep::Rename);
        QCOMPARE(run.position(), 0);
        QCOMPARE(run.deletedCount(), 5);
        QCOMPARE(run.takeDeletedRows(), (std::vector<int>{0, 1, 2, 3, 4}));
        QCOMPARE(run.takeDeletedRows(), std::vector<int>{});
        QVERIFY(run.results().empty());
        run.doItemsFor(std::chrono::hours(1));
        QCOMPARE(run.step(), RunStep::Complete);
        QCOMPARE(listing(folder), QStringList());

        FolderIntake empty;
        const QString none = folderWith({{".hidden", ""}}, empty);
        RunEngine nothing = engineFor(empty, none, s);
        nothing.doItem();
        QCOMPARE(nothing.step(), RunStep::Rename);
        nothing.doItem();
        QCOMPARE(nothing.step(), RunStep::Complete);
    }

    // The rows renamed since the window last asked, as one range; failures
    // keep the entry's old name and reason. x2.txt is not listed, so the
    // run leaves it where it is.
    void renamedRowsAndFailures()
    {
        FolderIntake intake;
        const QString folder = folderWith({{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}, {"x2.txt", "taken"}}, intake);
        intake.rows.pop_back();
        RunSettings s = runSettings().renameTo(QStringLiteral("x")).from(1);
        RunEngine run = engineFor(intake, folder, s);
        run.doItemsFor(std::chrono::hours(1)); // collecting
        run.doItem();
        run.doItem();
        QCOMPARE(run.takeRenamedRows(), (std::pair<int, int>{0, 0}));
        run.doItemsFor(std::chrono::hours(1));
        QCOMPARE(run.takeRenamedRows(), (std::pair<int, int>{2, 2}));
        QCOMPARE(run.takeRenamedRows(), (std::pair<int, int>{-1, -1}));
        QCOMPARE(run.failures().size(), size_t(1));
        QCOMPARE(run.failures()[0].name, QStringLiteral("b.txt"));
        QCOMPARE(run.results()[1].name, QStringLiteral("b.txt"));
        QCOMPARE(listing(folder), (QStringList{"b.txt", "x1.txt", "x2.txt", "x3.txt"}));
        QCOMPARE(readFile(folder + QStringLiteral("/x2.txt")), QByteArray("taken"));
    }

    // New names held by entries that the same run renames away are still
    // reached: a chain waits for its names to become free, a cycle goes
    // through a temporary name. A name held by an entry that stays is a
    // failure, and so is every rename waiting for it. Each file holds its
    // old name; `run order` is the list's order, `after` new name=contents.
    void chainsAndCyclesReachTheirNames_data()
    {
        QTest::addColumn<QStringList>("runOrder");
        QTest::addColumn<QStringList>("unlisted");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("failed");
        QTest::newRow("p0 p1 p2 renumbered from 1")
            << QStringList{"p0.jpg", "p1.jpg", "p2.jpg"} << QStringList()
            << QStringList{"p1.jpg=p0.jpg", "p2.jpg=p1.jpg", "p3.jpg=p2.jpg"} << QStringList();
        QTest::newRow("a swap") << QStringList{"p2.jpg", "p1.jpg"} << QStringList()
                                << QStringList{"p1.jpg=p2.jpg", "p2.jpg=p1.jpg"} << QStringList();
        QTest::newRow("a longer cycle beside a name that stays")
            << QStringList{"p3.jpg", "p1.jpg", "p2.jpg", "p4.jpg"} << QStringList()
            << QStringList{"p1.jpg=p3.jpg", "p2.jpg=p1.jpg", "p3.jpg=p2.jpg", "p4.jpg=p4.jpg"} << QStringList();
        QTest::newRow("a chain blocked by an entry that stays")
            << QStringList{"p0.jpg", "p1.jpg", "p2.jpg"} << QStringList{"p3.jpg"}
            << QStringList{"p0.jpg=p0.jpg", "p1.jpg=p1.jpg", "p2.jpg=p2.jpg", "p3.jpg=p3.jpg"}
            << QStringList{"p0.jpg", "p1.jpg", "p2.jpg"};
    }
    void chainsAndCyclesReachTheirNames()
    {
        QFETCH(QStringList, runOrder);
        QFETCH(QStringList, unlisted);
        QFETCH(QStringList, after);
        QFETCH(QStringList, failed);
        QMap<QString, QByteArray> entries;
        for (const QString &name : runOrder + unlisted)
            entries.insert(name, name.toUtf8());
        FolderIntake intake;
        const QString folder = folderWith(entries, intake);
        std::vector<SourceRow> rows;
        for (const QString &name : runOrder)
            rows.push_back(*std::find_if(intake.rows.begin(), intake.rows.end(),
                                         [&](const SourceRow &row) { return row.name == name; }));
        intake.rows = rows;
        RunSettings s = runSettings().renameTo(QStringLiteral("p")).from(1);
        RunEngine run = engineFor(intake, folder, s);
        std::vector<int> announced;
        run.setBeforeItem([&](RunStep step, int item) {
            if (step == RunStep::Rename)
                announced.push_back(item);
        });
        while (run.step() != RunStep::Complete)
            run.doItem();

        QStringList found;
        for (const QString &name : listing(folder))
            found << name + QLatin1Char('=') + QString::fromUtf8(readFile(folder + QLatin1Char('/') + name));
        QCOMPARE(found, after);
        QStringList failures;
        for (const Failure &failure : run.failures())
            failures << failure.name;
        failures.sort();
        QCOMPARE(failures, failed);
        QCOMPARE(run.renamedCount(), int(runOrder.size() - failed.size()));
        // The window sees the items go by in order, whatever waited.
        QCOMPARE(announced.front(), 0);
        QVERIFY(std::is_sorted(announced.begin(), announced.end()));
        QCOMPARE(announced.back(), int(runOrder.size() - 1));
    }

    // Names that are not UTF-8 (Latin-1, stray bytes) keep every byte they
    // had through intake, renaming and moving.
    void namesThatAreNotUtf8()
    {
        const QByteArray folder = QFile::encodeName(m_folders.filePath(QStringLiteral("bytes")));
        QVERIFY(mkdir(folder.constData(), 0777) == 0);
        for (const QByteArray &name : {QByteArray("caf\xe9.jpg"), QByteArray("\xff\xfe.png"), QByteArray("ok.jpg")}) {
            const int fd = ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            QVERIFY(fd >= 0);
            close(fd);
        }
        const FolderIntake intake = takeInFolder(QFile::decodeName(folder));
        QCOMPARE(intake.rows.size(), size_t(3));
        RunSettings s = runSettings().numbered(NumberPosition::AfterName).from(1).groupBy(Grouping::Extension);
        RunEngine run = engineFor(intake, QFile::decodeName(folder), s);
        while (run.step() != RunStep::Complete)
            run.doItemsFor(std::chrono::hours(1));
        QVERIFY(run.failures().empty());
        QCOMPARE(rawListing(folder + "/jpg"), (QByteArrayList{"caf\xe9" "1.jpg", "ok2.jpg"}));
        QCOMPARE(rawListing(folder + "/png"), (QByteArrayList{"\xff\xfe" "3.png"}));
        removeTree(folder);
    }

    // Numbered again per folder at completion: from the start in each, in
    // slices, each slice telling which result rows it renamed.
    void numbersPerFolder()
    {
        FolderIntake intake;
        const QString folder =
            folderWith({{"a.jpg", ""}, {"b.png", ""}, {"c.jpg", ""}, {"d.png", ""}, {"e.jpg", ""}}, intake);
        RunSettings s = runSettings()
            .numbered(NumberPosition::AfterName)
            .from(1)
            .digits(2)
            .groupBy(Grouping::Extension)
            .numberPerFolder();
        RunEngine run = engineFor(intake, folder, s);
        while (run.step() != RunStep::Complete)
            run.doItemsFor(std::chrono::hours(1));
        run.takeRenamedRows();
        QStringList namesBefore;
        for (const ResultRow &row : run.results())
            namesBefore << row.name;
        std::vector<char> told(run.results().size(), 0);
        // A slice of no time still does one rename, so the pass goes on
        // however short the slices are.
        int slices = 0;
        for (bool done = false; !done; ++slices) {
            done = run.renamePerFolderFor(std::chrono::nanoseconds(0));
            const auto [first, last] = run.takeRenamedRows();
            for (int r = first; first >= 0 && r <= last; ++r)
                told[static_cast<size_t>(r)] = 1;
        }
        QVERIFY(slices > 5);
        for (size_t r = 0; r < told.size(); ++r) {
            if (run.results()[r].name != namesBefore[static_cast<qsizetype>(r)])
                QVERIFY2(told[r], qPrintable(namesBefore[static_cast<qsizetype>(r)]));
        }
        QVERIFY(run.failures().empty());
        QCOMPARE(listing(folder + QStringLiteral("/jpg")), (QStringList{"a01.jpg", "c02.jpg", "e03.jpg"}));
        QCOMPARE(listing(folder + QStringLiteral("/png")), (QStringList{"b01.png", "d02.png"}));
    }

    // The result table another thread takes from the run (the list on
    // show), and the names copied from it (the export of the table), stay
    // whole once the run has let its table go (the tree took its place)
    // and once the run itself is gone (the next run took its place).
    void resultsTakenOutliveTheRun()
    {
        FolderIntake intake;
        const QString folder = folderWith({{"a.jpg", "1"}, {"b.png", "2"}, {"c.jpg", "3"}}, intake);
        RunSettings s = runSettings().renameTo(QStringLiteral("写真")).from(1);
        auto run = std::make_unique<RunEngine>(intake.rows, s, openedFolder(folder));
        runToCompletion(*run);
        const std::shared_ptr<const RunResults> table = run->sharedResults();
        const NameList names = table->names();
        run->releaseResults();
        QVERIFY(run->results().empty());
        const auto textsOf = [&names] {
            QStringList texts;
            for (size_t r = 0; r < names.size(); ++r)
                texts << names[r].toString();
            return texts;
        };
        const auto tableTexts = [&table] {
            const RunResults::Reading reading = table->read();
            QStringList texts;
            for (int r = 0; r < reading.count(); ++r)
                texts << reading.name(r).toString() + QLatin1Char('<') + QString::number(reading.source(r));
            return texts;
        };
        const QStringList renamed{"写真1.jpg", "写真2.png", "写真3.jpg"};
        const QStringList rows{"写真1.jpg<0", "写真2.png<1", "写真3.jpg<2"};
        QCOMPARE(textsOf(), renamed);
        QCOMPARE(tableTexts(), rows);
        run.reset();
        QCOMPARE(textsOf(), renamed);
        QCOMPARE(tableTexts(), rows);
    }
};

QUILLET_CORE_TEST_MAIN(RunEngineTest)
#include "test_run_engine.moc"
