// A run limited to some of the listed rows: chosen one by one or by their
// extension. The rows left out stay exactly as they are, the numbers count
// only the rows in the run, and the plan foretells the same.

#include "CoreTestSupport.h"

#include "core/job/RowsByExtension.h"
#include "core/run/RunPlan.h"

#include <memory>

using namespace testing;

namespace {

using Entries = QMap<QString, QByteArray>;

// In the list's order, which intake gives by name.
const Entries photosAndVideos = {{"a.jpg", "1"}, {"b.mov", "2"}, {"c.JPG", "3"},
                                 {"d.MOV", "4"}, {"e.jpeg", "5"}, {"f.png", "6"}};

} // namespace

Q_DECLARE_METATYPE(RunSettings)

class ChosenRowsTest : public QObject
{
    Q_OBJECT

    CaseFolders m_folders;

private slots:
    void init()
    {
        keepJournalsIn(m_folders.fresh() + QStringLiteral("/state"));
    }

    void typedExtensions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("extensions");
        QTest::newRow("commas") << "jpg,jpeg" << QStringList{"jpg", "jpeg"};
        QTest::newRow("dots, spaces, Japanese commas") << " .JPG、png ，gif  mov" << QStringList{"JPG", "png", "gif", "mov"};
        QTest::newRow("nothing but separators") << ", 、. ," << QStringList{};
        QTest::newRow("two fields") << "tar.gz" << QStringList{"tar.gz"};
    }
    void typedExtensions()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, extensions);
        QCOMPARE(::typedExtensions(typed), extensions);
    }

    // The rows in the run are numbered among themselves; the others keep
    // their names, are not deleted though they meet the condition, and are
    // not moved; a new name a row left out holds is a failure, never a
    // replacement. The plan says the same, row by row.
    void runsOnTheRowsChosen_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QString>("chosen"); // row numbers, or "ext:" and extensions
        QTest::addColumn<RunSettings>("settings");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("failed");
        const RunSettings trip = runSettings().renameTo(QStringLiteral("trip_")).from(1).digits(3);
        QTest::newRow("rows chosen one by one")
            << photosAndVideos << "0 2 4" << trip
            << QStringList{"b.mov", "d.MOV", "f.png", "trip_001.jpg", "trip_002.JPG", "trip_003.jpeg"}
            << QStringList{};
        QTest::newRow("photos by extension, any case")
            << photosAndVideos << "ext:jpg,jpeg" << trip
            << QStringList{"b.mov", "d.MOV", "f.png", "trip_001.jpg", "trip_002.JPG", "trip_003.jpeg"}
            << QStringList{};
        QTest::newRow("videos by extension")
            << photosAndVideos << "ext:.mov" << trip
            << QStringList{"a.jpg", "c.JPG", "e.jpeg", "f.png", "trip_001.mov", "trip_002.MOV"} << QStringList{};
        QTest::newRow("every row") << photosAndVideos << "" << trip
                                   << QStringList{"trip_001.jpg", "trip_002.mov", "trip_003.JPG", "trip_004.MOV",
                                                  "trip_005.jpeg", "trip_006.png"}
                                   << QStringList{};
        QTest::newRow("deleting among the rows chosen only")
            << photosAndVideos << "0 1 2"
            << runSettings().deleteWhen(DeleteField::Extension, QStringLiteral("mov")).settings()
            << QStringList{"a.jpg", "c.JPG", "d.MOV", "e.jpeg", "f.png"} << QStringList{};
        QTest::newRow("folders of two, counted over the rows chosen")
            << photosAndVideos << "1 3 5" << runSettings().groupBy(Grouping::FixedCount, 2).settings()
            << QStringList{"a.jpg", "c.JPG", "e.jpeg", "0〜1", "0〜1/b.mov", "0〜1/d.MOV", "2〜3", "2〜3/f.png"}
            << QStringList{};
        QTest::newRow("a name held by a row left out")
            << Entries{{"p1.jpg", "held"}, {"x.jpg", "x"}, {"y.jpg", "y"}} << "1 2"
            << runSettings().renameTo(QStringLiteral("p")).from(1).settings()
            << QStringList{"p1.jpg", "p2.jpg", "x.jpg"} << QStringList{"x.jpg"};
        QTest::newRow("nothing chosen") << photosAndVideos << "ext:gif" << trip << photosAndVideos.keys()
                                        << QStringList{};
    }
    void runsOnTheRowsChosen()
    {
        QFETCH(Entries, entries);
        QFETCH(QString, chosen);
        QFETCH(RunSettings, settings);
        QFETCH(QStringList, after);
        QFETCH(QStringList, failed);
        const QString folder = m_folders.fresh(entries);
        FolderIntake intake = takeInFolder(folder);
        std::vector<char> marks(intake.rows.size(), 0);
        if (chosen.startsWith(QStringLiteral("ext:"))) {
            marks = rowsWithExtensions(intake.rows, ::typedExtensions(chosen.mid(4)));
        } else {
            for (const QString &row : chosen.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                marks[static_cast<size_t>(row.toInt())] = 1;
        }
        if (!chosen.isEmpty())
            settings.rows = RowsInRun(marks);
        const int leftOut = chosen.isEmpty() ? 0 : static_cast<int>(std::count(marks.begin(), marks.end(), 0));
        const auto rows = std::make_shared<const std::vector<SourceRow>>(intake.rows);
        const RunPlan plan = planRun(rows, settings, folder);
        const Tree before = treeOf(folder);

        RunEngine run(*rows, settings, openedFolder(folder), journalFor(folder, intake));
        runToCompletion(run);
        const Tree now = treeOf(folder);
        QStringList names;
        for (auto it = now.keyBegin(); it != now.keyEnd(); ++it)
            names << QString::fromUtf8(it->mid(1));
        names.sort();
        after.sort();
        QCOMPARE(names, after);
        QCOMPARE(failedNames(run.failures()), failed);
        QCOMPARE(run.leftOutCount(), leftOut);
        // The rows left out: their entries untouched, in the plan as such.
        QCOMPARE(plan.leftOut, leftOut);
        QCOMPARE(failedNames(plan.failures), failed);
        for (size_t i = 0; i < rows->size(); ++i) {
            const QByteArray path = '/' + fs::nameBytes((*rows)[i].name);
            const PlannedEntry entry = plan.entries[i];
            QCOMPARE(entry.change == PlannedChange::LeftOut, !settings.rows.contains(i));
            if (entry.change == PlannedChange::LeftOut)
                QCOMPARE(now.value(path), before.value(path));
        }
        QCOMPARE(plan.deleted, run.deletedCount());
        QCOMPARE(plan.folders, run.readyFolderCount());
    }
};

QUILLET_CORE_TEST_MAIN(ChosenRowsTest)
#include "test_chosen_rows.moc"
