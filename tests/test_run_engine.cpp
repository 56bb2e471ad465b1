// The run engine on its own, with no window: the order of its steps and
// items, what it reports between items, and slices of items at a time.

#include "CoreTestSupport.h"

#include "core/job/FolderIntake.h"
#include "core/platform/FileName.h"
#include "core/run/RunEngine.h"

#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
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

    QTemporaryDir m_root;
    int m_cases = 0;

    // A folder holding the given entries, taken in.
    QString folderWith(const QMap<QString, QByteArray> &entries, FolderIntake &intake)
    {
        const QString folder = m_root.filePath(QStringLiteral("case%1").arg(++m_cases));
        makeFolder(folder, entries);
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
        RunSettings s;
        s.replaceBase = true;
        s.newBase = QStringLiteral("n");
        s.start = 1;
        s.digits = 1;
        s.makeFolders = folders;
        s.grouping = Grouping::Extension;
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
        RunSettings s;
        s.deleteOn = true;
        s.deleteField = DeleteField::Extension;
        s.deleteText = QStringLiteral("txt");
        s.deleteRelation = DeleteRelation::Equals;
        s.digits = 1;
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
    // keep the entry's old name and reason.
    void renamedRowsAndFailures()
    {
        FolderIntake intake;
        const QString folder = folderWith({{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}, {"x2.txt", "taken"}}, intake);
        RunSettings s;
        s.replaceBase = true;
        s.newBase = QStringLiteral("x");
        s.start = 1;
        s.digits = 1;
        RunEngine run = engineFor(intake, folder, s);
        run.doItemsFor(std::chrono::hours(1)); // collecting
        run.doItem();
        run.doItem();
        QCOMPARE(run.takeRenamedRows(), (std::pair<int, int>{0, 0}));
        run.doItemsFor(std::chrono::hours(1));
        QCOMPARE(run.takeRenamedRows(), (std::pair<int, int>{2, 3}));
        QCOMPARE(run.takeRenamedRows(), (std::pair<int, int>{-1, -1}));
        QCOMPARE(run.failures().size(), size_t(1));
        QCOMPARE(run.failures()[0].name, QStringLiteral("b.txt"));
        QCOMPARE(run.results()[1][ResultRow::Name], QStringLiteral("b.txt"));
        QCOMPARE(listing(folder), (QStringList{"b.txt", "x1.txt", "x3.txt", "x4.txt"}));
        QCOMPARE(readFile(folder + QStringLiteral("/x4.txt")), QByteArray("taken"));
    }

    // Names that are not UTF-8 (Latin-1, stray bytes) keep every byte they
    // had through intake, renaming and moving.
    void namesThatAreNotUtf8()
    {
        const QByteArray folder = QFile::encodeName(m_root.filePath(QStringLiteral("bytes")));
        QVERIFY(mkdir(folder.constData(), 0777) == 0);
        for (const QByteArray &name : {QByteArray("caf\xe9.jpg"), QByteArray("\xff\xfe.png"), QByteArray("ok.jpg")}) {
            const int fd = ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            QVERIFY(fd >= 0);
            close(fd);
        }
        const FolderIntake intake = takeInFolder(QFile::decodeName(folder));
        QCOMPARE(intake.rows.size(), size_t(3));
        RunSettings s;
        s.numbering = true;
        s.position = NumberPosition::AfterName;
        s.start = 1;
        s.digits = 1;
        s.makeFolders = true;
        s.grouping = Grouping::Extension;
        RunEngine run = engineFor(intake, QFile::decodeName(folder), s);
        while (run.step() != RunStep::Complete)
            run.doItemsFor(std::chrono::hours(1));
        QVERIFY(run.failures().empty());
        QCOMPARE(rawListing(folder + "/jpg"), (QByteArrayList{"caf\xe9" "1.jpg", "ok2.jpg"}));
        QCOMPARE(rawListing(folder + "/png"), (QByteArrayList{"\xff\xfe" "3.png"}));
    }

    // Numbered again per folder at completion: from the start in each.
    void numbersPerFolder()
    {
        FolderIntake intake;
        const QString folder =
            folderWith({{"a.jpg", ""}, {"b.png", ""}, {"c.jpg", ""}, {"d.png", ""}, {"e.jpg", ""}}, intake);
        RunSettings s;
        s.numbering = true;
        s.position = NumberPosition::AfterName;
        s.start = 1;
        s.digits = 2;
        s.makeFolders = true;
        s.grouping = Grouping::Extension;
        s.order = FolderOrder::NumberPerFolder;
        RunEngine run = engineFor(intake, folder, s);
        while (run.step() != RunStep::Complete)
            run.doItemsFor(std::chrono::hours(1));
        run.renamePerFolder();
        QVERIFY(run.failures().empty());
        QCOMPARE(listing(folder + QStringLiteral("/jpg")), (QStringList{"a01.jpg", "c02.jpg", "e03.jpg"}));
        QCOMPARE(listing(folder + QStringLiteral("/png")), (QStringList{"b01.png", "d02.png"}));
    }
};

QUILLET_CORE_TEST_MAIN(RunEngineTest)
#include "test_run_engine.moc"
