// The plan of a whole run against the run itself: for each case the plan is
// made first, then the run works on the folder, and every file must end
// where the plan said, under the name it said, with the failures it
// foretold.

#include "CoreTestSupport.h"

#include "core/job/FolderIntake.h"
#include "core/platform/FileName.h"
#include "core/run/RunEngine.h"
#include "core/run/RunPlan.h"
#include "core/run/TextStore.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

using namespace testing;

namespace {

// The kind of entry at `path`, read by the bytes of its name, not
// following a link; 0 when there is none.
mode_t kindAt(const QString &path)
{
    struct stat st;
    return lstat(fs::nameBytes(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// Where each file is after the run, by its contents (its old name's
// bytes), read by the bytes of the names: Qt's own listing makes U+FFFD of
// bytes that are not UTF-8.
QMap<QString, QString> whereFilesAre(const QString &folder, const QString &under = QString())
{
    QMap<QString, QString> places;
    DIR *dir = opendir(fs::nameBytes(folder).constData());
    if (!dir)
        return places;
    while (const dirent *d = readdir(dir)) {
        const QString name = fs::nameText(d->d_name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        const QString path = under.isEmpty() ? name : under + QLatin1Char('/') + name;
        const QString full = folder + QLatin1Char('/') + name;
        if (kindAt(full) == S_IFDIR)
            places.insert(whereFilesAre(full, path));
        else if (kindAt(full) == S_IFREG)
            places.insert(fs::nameText(readFile(full)), path);
    }
    closedir(dir);
    return places;
}

} // namespace

class RunPlanTest : public QObject
{
    Q_OBJECT

    CaseFolders m_folders;

private slots:
    // `entries`: files hold their own name; "name/" is a folder, "name>"
    // a link to a file outside. `unlisted` are there but not in the list;
    // `order` is the list's order when given. Settings: a new base name
    // numbered from 1, a new extension, a grouping (-1: none) with its
    // count, numbering per folder, the text of a delete condition on the
    // base name. `problem` is part of a reason the plan must give.
    void thePlanForetellsTheRun_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("unlisted");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("newBase");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("grouping");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("perFolder");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<int>("failures");
        QTest::addColumn<QString>("problem");

        const QStringList none;
        QTest::newRow("a chain renumbered from 1") << QStringList{"p0.jpg", "p1.jpg", "p2.jpg"} << none << none
                                                   << "p" << "" << -1 << 0 << false << "" << 0 << "";
        QTest::newRow("a swap") << QStringList{"p1.jpg", "p2.jpg"} << none << QStringList{"p2.jpg", "p1.jpg"} << "p"
                                << "" << -1 << 0 << false << "" << 0 << "";
        QTest::newRow("a chain blocked by an entry that stays")
            << QStringList{"p0.jpg", "p1.jpg", "p2.jpg", "p3.jpg"} << QStringList{"p3.jpg"} << none << "p" << ""
            << -1 << 0 << false << "" << 3 << "「p3.jpg」は残る項目の名前です";
        QTest::newRow("two rows of the run want one name")
            << QStringList{"a.jpg", "a.png"} << none << none << "" << "txt" << -1 << 0 << false << "" << 1
            << "「a.txt」はこの処理の別の項目「a.jpg」と重なります";
        QTest::newRow("a name that is not allowed") << QStringList{"a.jpg", "b.jpg"} << none << none << "x/y" << ""
                                                    << -1 << 0 << false << "" << 2 << "「x/y1.jpg」はファイル名に使えません";
        QTest::newRow("a name too long") << QStringList{"a.jpg"} << none << none << QString(300, QLatin1Char('x'))
                                         << "" << -1 << 0 << false << "" << 1 << "長すぎる名前";
        QTest::newRow("a deleted entry frees its name")
            << QStringList{"p1.jpg", "a.jpg"} << none << QStringList{"a.jpg", "p1.jpg"} << "p" << "" << -1 << 0
            << false << "p1" << 0 << "";
        QTest::newRow("a group folder's name is a file")
            << QStringList{"jpg", "a.jpg", "b.jpg"} << none << none << "" << "" << 1 << 0 << false << "" << 1
            << "フォルダ名「jpg」はファイルかリンクの名前です";
        QTest::newRow("a group folder's name is a link")
            << QStringList{"jpg>", "a.jpg", "b.png"} << none << none << "" << "" << 1 << 0 << false << "" << 1
            << "フォルダ名「jpg」はファイルかリンクの名前です";
        QTest::newRow("a group folder already holds the name")
            << QStringList{"jpg/", "jpg/a.jpg", "a.jpg", "b.jpg"} << QStringList{"jpg/a.jpg"} << none << "" << ""
            << 1 << 0 << false << "" << 1 << "フォルダ「jpg」に「a.jpg」が既にあります";
        QTest::newRow("two group folders there already, one holding a name")
            << QStringList{"jpg/", "png/", "jpg/x.jpg", "png/a.png", "a.png", "b.jpg"}
            << QStringList{"jpg/x.jpg", "png/a.png"} << none << "" << "" << 1 << 0 << false << "" << 1
            << "フォルダ「png」に「a.png」が既にあります";
        QTest::newRow("a group folder holding a name, numbered per folder")
            << QStringList{"jpg/", "jpg/n1.jpg", "a.jpg", "b.jpg"} << QStringList{"jpg", "jpg/n1.jpg"} << none << "n"
            << "" << 1 << 0 << true << "" << 2 << "「n1.jpg」は残る項目の名前です";
        QTest::newRow("a swap, then numbered per folder")
            << QStringList{"n2.jpg", "n1.jpg", "n3.png"} << none << QStringList{"n2.jpg", "n1.jpg", "n3.png"} << "n"
            << "" << 1 << 0 << true << "" << 0 << "";
        // Renames the chains need not decide, among those they do.
        QTest::newRow("a chain with a free rename between its rows")
            << QStringList{"b.jpg", "c.jpg", "p1.jpg"} << none << none << "p" << "" << -1 << 0 << false << "" << 0 << "";
        // Rows sharing an extension or a day share a folder: its name is
        // spelled as the last of them spells it.
        QTest::newRow("extensions differing by case")
            << QStringList{"a.JPG", "b.jpg", "c.JPG", "d.png"} << none << none << "" << "" << 1 << 0 << false << ""
            << 0 << "";
        QTest::newRow("grouped by date") << QStringList{"a.jpg", "b.png", "c"} << none << none << "p" << "" << 2 << 0
                                         << false << "" << 0 << "";
        QTest::newRow("a group folder there already moves into another")
            << QStringList{"2/", "a.jpg", "b.jpg"} << none << none << "" << "" << 3 << 1 << false << "" << 1
            << "フォルダ「2」がもうありません";
        QTest::newRow("blocks of two") << QStringList{"a.jpg", "b.jpg", "c.jpg"} << none << none << "p" << "" << 3
                                       << 2 << false << "" << 0 << "";
        // Names that are not UTF-8 are found under their bytes, and their
        // length is that of their bytes: one an escaped byte.
        QTest::newRow("a name that is not UTF-8")
            << QStringList{fs::nameText("caf\xe9" ".jpg"), "b.jpg"} << none << none << "p" << "" << -1 << 0 << false
            << "" << 0 << "";
        QTest::newRow("a name that is not UTF-8 held by an entry that stays")
            << QStringList{fs::nameText("caf\xe9" ".jpg"), fs::nameText("caf\xe9" ".png")}
            << QStringList{fs::nameText("caf\xe9" ".png")} << none << "" << "png" << -1 << 0 << false << "" << 1
            << "」は残る項目の名前です";
        QTest::newRow("a long name that is not UTF-8, short in bytes")
            << QStringList{fs::nameText(QByteArray(120, '\xe9') + ".jpg"), "b.jpg"} << none << none << "" << "png" << -1
            << 0 << false << "" << 0 << "";
    }
    void thePlanForetellsTheRun()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, unlisted);
        QFETCH(QStringList, order);
        QFETCH(QString, newBase);
        QFETCH(QString, extension);
        QFETCH(int, grouping);
        QFETCH(int, count);
        QFETCH(bool, perFolder);
        QFETCH(QString, deleted);
        QFETCH(int, failures);
        QFETCH(QString, problem);

        const QString folder = m_folders.fresh() + QStringLiteral("/folder");
        const QString outside = m_folders.current() + QStringLiteral("/outside.txt");
        writeFile(outside, "outside");
        QDir().mkpath(folder);
        for (const QString &entry : entries) {
            if (entry.endsWith(QLatin1Char('/')))
                QDir().mkpath(folder + QLatin1Char('/') + entry);
            else if (entry.endsWith(QLatin1Char('>')))
                QVERIFY(QFile::link(outside, folder + QLatin1Char('/') + entry.chopped(1)));
            else
                writeFile(folder + QLatin1Char('/') + entry, fs::nameBytes(entry));
        }
        FolderIntake intake = takeInFolder(folder);
        std::erase_if(intake.rows, [&](const SourceRow &row) { return unlisted.contains(row.name); });
        for (int i = 0; i < order.size(); ++i) {
            const auto at = std::find_if(intake.rows.begin(), intake.rows.end(),
                                         [&](const SourceRow &row) { return row.name == order[i]; });
            std::iter_swap(intake.rows.begin() + i, at);
        }
        RunSettingsBuilder s = runSettings().from(1);
        if (!newBase.isEmpty())
            s.renameTo(newBase);
        if (!extension.isEmpty())
            s.extension(extension);
        if (grouping >= 0)
            s.groupBy(static_cast<Grouping>(grouping), count);
        if (perFolder)
            s.numberPerFolder();
        if (!deleted.isEmpty())
            s.deleteWhen(DeleteField::BaseName, deleted);

        const RunPlan plan = planRun(std::make_shared<const std::vector<SourceRow>>(intake.rows), s, folder);
        QVERIFY(plan.read.ok);
        QCOMPARE(plan.entries.size(), intake.rows.size());
        QMap<QString, QString> foretold;
        QStringList problems;
        for (size_t i = 0; i < plan.entries.size(); ++i) {
            const PlannedEntry entry = plan.entries[i];
            if (!entry.problem.isEmpty())
                problems << entry.problem;
            if (entry.change != PlannedChange::Deleted && kindAt(folder + QLatin1Char('/') + entry.name) == S_IFREG)
                foretold.insert(entry.name, entry.folder.isEmpty() ? entry.newName
                                                                   : entry.folder + QLatin1Char('/') + entry.newName);
        }

        FileResult opened;
        RunEngine run(intake.rows, s, OpenFolder::open(folder, opened));
        while (run.step() != RunStep::Complete)
            run.doItem();
        if (perFolder)
            QVERIFY(run.renamePerFolderFor(std::chrono::hours(1)));

        QCOMPARE(failedNames(plan.failures), failedNames(run.failures()));
        QCOMPARE(int(plan.failures.size()), failures);
        QCOMPARE(plan.deleted, run.deletedCount());
        QCOMPARE(plan.folders, run.readyFolderCount());
        QMap<QString, QString> found = whereFilesAre(folder);
        for (const QString &name : unlisted)
            found.remove(name);
        QCOMPARE(found, foretold);
        if (!problem.isEmpty())
            QVERIFY2(problems.join(QLatin1Char('\n')).contains(problem), qPrintable(problems.join(QLatin1Char('\n'))));
        else
            QCOMPARE(problems, QStringList());
    }

    // The counts of the plan: renamed, moved, deleted, folders, problems.
    void theCountsAddUp()
    {
        const QString folder = m_folders.filePath(QStringLiteral("counts"));
        makeFolder(folder, {{"a.jpg", ""}, {"b.jpg", ""}, {"c.png", ""}, {"x.txt", ""}, {"jpg.png", ""}});
        const FolderIntake intake = takeInFolder(folder);
        RunSettings s = runSettings()
            .extension(QStringLiteral("png"))
            .groupBy(Grouping::Extension)
            .deleteWhen(DeleteField::Extension, QStringLiteral("txt"));
        const RunPlan plan = planRun(std::make_shared<const std::vector<SourceRow>>(intake.rows), s, folder);
        // a.png, b.png, c.png (unchanged), jpg.png, x.txt deleted; folders
        // by the old extension: jpg and png.
        QCOMPARE(plan.renamed, 2);
        QCOMPARE(plan.deleted, 1);
        QCOMPARE(plan.folders, 2);
        QCOMPARE(plan.moved, 4);
        QCOMPARE(int(plan.failures.size()), 0);
        QCOMPARE(plan.entries[0].change, PlannedChange::RenamedAndMoved);
        QCOMPARE(plan.entries[0].folder, QStringLiteral("jpg"));
        QCOMPARE(plan.entries[2].change, PlannedChange::Moved);
        QCOMPARE(plan.entries[4].change, PlannedChange::Deleted);
    }

    // The plan keeps its names in blocks it hands out texts over: each must
    // stay as it was kept, across the blocks' ends, a text longer than a
    // block among them, and a copy must outlive the store.
    void keptTextsStayAsTheyWere()
    {
        std::vector<QString> originals;
        std::vector<QString> kept;
        QString copy;
        {
            TextStore store;
            for (int i = 0; i < 20000; ++i) {
                QString text = QStringLiteral("名前-%1-").arg(i).repeated(1 + i % 7);
                if (i == 7000)
                    text = QString(100000, QLatin1Char('x'));
                kept.push_back(store.keep(text));
                originals.push_back(std::move(text));
            }
            for (size_t i = 0; i < kept.size(); ++i)
                QCOMPARE(kept[i], originals[i]);
            copy = ownedCopy(kept[123]);
            kept.clear();
        }
        QCOMPARE(copy, originals[123]);
    }
};

QUILLET_CORE_TEST_MAIN(RunPlanTest)

#include "test_run_plan.moc"
