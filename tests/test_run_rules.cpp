// The run's rules: the new name, the delete condition, the digit pattern.

#include "CoreTestSupport.h"

#include "core/run/DeleteCondition.h"
#include "core/run/FolderGrouping.h"
#include "core/run/NewName.h"

#include <QDate>

using namespace testing;

// Checks the rules that decide names, deletions and folders on values built in memory, so no case
// touches a real folder. Most checks are pairs: a "_data" slot fills a table, and Qt Test runs the
// slot of the same name once per row, fetching columns by name and type. Enums travel through the
// tables as plain integers and are cast back in the test, so the numbers in the rows depend on the
// order of the enumerators. The folder checks go from rows to a plan, then ask the plan for the
// folder of a row.
class RunRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void newName_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("newName");
        // settings: r replace base, n numbering, a number after the base,
        // x new extension "txt", X new extension box on but field empty.
        QTest::newRow("new base, padded") << "r" << "a.jpg" << 1 << 3 << "photo001.jpg";
        QTest::newRow("new base keeps the rest") << "r" << "b.tar.gz" << 2 << 3 << "photo002.tar.gz";
        // The digit count is a least width: 1234 with 2 digits is written whole, not cut to 34.
        QTest::newRow("new base, wide number") << "r" << "c.png" << 1234 << 2 << "photo1234.png";
        QTest::newRow("number before the base") << "n" << "img.jpg" << 0 << 2 << "00img.jpg";
        QTest::newRow("number after the base") << "na" << "img.jpg" << 0 << 2 << "img00.jpg";
        QTest::newRow("nothing changes a plain name") << "" << "x.jpg" << 0 << 1 << "x.jpg";
        QTest::newRow("nothing changes README") << "" << "README" << 0 << 1 << "README";
        QTest::newRow("nothing changes a.b.c") << "" << "a.b.c" << 0 << 1 << "a.b.c";
        QTest::newRow("nothing changes a trailing dot") << "" << "name." << 0 << 1 << "name.";
        // The base ends at the first dot, so the number goes between "photo" and ".2024.jpg", not
        // before the last extension.
        QTest::newRow("photo.2024.jpg keeps 2024.jpg") << "na" << "photo.2024.jpg" << 3 << 1 << "photo3.2024.jpg";
        QTest::newRow("folder without dot") << "n" << "raw" << 5 << 2 << "05raw";
        // A new extension replaces all that follows the first dot: "tar.gz" goes as a whole.
        QTest::newRow("new extension") << "x" << "archive.tar.gz" << 0 << 1 << "archive.txt";
        QTest::newRow("new extension on a bare name") << "x" << "README" << 0 << 1 << "README.txt";
        QTest::newRow("empty new extension keeps the old") << "X" << "a.jpg" << 0 << 1 << "a.jpg";
        QTest::newRow("new base, number, new extension") << "rnx" << "z.jpeg" << 7 << 3 << "photo007.txt";
    }
    void newName()
    {
        QFETCH(QString, settings);
        QFETCH(QString, oldName);
        QFETCH(int, number);
        QFETCH(int, digits);
        QFETCH(QString, newName);
        RunSettings s;
        s.replaceBase = settings.contains('r');
        // Set in every row, also where replaceBase is off: the rows without "r" show that the text
        // alone changes nothing.
        s.newBase = QStringLiteral("photo");
        // Replacing the base turns numbering on too, so "r" alone must give "photo001.jpg". Those
        // rows have no "a" and so ask for BeforeName, yet the number is expected after the new
        // base: the position counts only when the old base is kept.
        s.numbering = settings.contains('n') || s.replaceBase;
        s.position = settings.contains('a') ? NumberPosition::AfterName : NumberPosition::BeforeName;
        s.digits = digits;
        s.newExtensionOn = settings.contains('x') || settings.contains('X');
        s.newExtension = settings.contains('x') ? QStringLiteral("txt") : QString();
        QCOMPARE(composeNewName(s, oldName, number), newName);
    }

    void oneComponent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << "a.jpg" << true;
        QTest::newRow("spaces and dots") << " a . b " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("leaving") << "../x" << false;
        // Put together from pieces because a plain C string would end at the NUL and leave just
        // "a", which is a good name.
        QTest::newRow("nul") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << false;
        QTest::newRow("tab") << "a\tb" << false;
        QTest::newRow("newline") << "a\nb" << false;
        QTest::newRow("unit separator") << "a\x1f" << false;
        QTest::newRow("DEL") << "a\x7f" << false;
        // Space (0x20) and tilde (0x7e) are the neighbours of the refused characters 0x1f and
        // 0x7f, so this row catches a range that is one too wide.
        QTest::newRow("space and tilde") << "~ a" << true;
        // U+0080 is a control character in Unicode as well, but must pass: a check by Unicode
        // category instead of by ASCII range would fail here.
        QTest::newRow("first character past ASCII") << QStringLiteral("a\u0080\u00a0") << true;
    }

    // Folder names from keys: what a name may not hold becomes "-".
    void folderNameForKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("date") << "2024/01/31" << "2024-01-31";
        QTest::newRow("tab and newline") << "a\tb\nc" << "a-b-c";
        QTest::newRow("DEL") << "x\x7f" << "x-";
        // The dots are not replaced by "-"; the empty result means that there is no usable name,
        // and such a row gets no folder (see "dots give no folder").
        QTest::newRow("dot dot") << ".." << "";
        QTest::newRow("empty") << "" << "";
    }
    void folderNameForKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        // The "::" is needed: inside the class the slot of the same name hides the function under
        // test.
        QCOMPARE(::folderNameForKey(key), name);
    }
    void oneComponent()
    {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        QCOMPARE(isOneComponent(name), ok);
    }

    // As the rows use them, field 0 is the base name, 1 the extension and 2 the creation date;
    // relation 0 is equal, 1 other than, 2 contains and 3 does not contain.
    void deleteCondition_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("relation");
        QTest::addColumn<bool>("meets");
        QTest::newRow("base equals, case ignored") << "img.jpg" << 0 << "IMG" << 0 << true;
        QTest::newRow("base of a.tar.gz") << "IMG.tar.gz" << 0 << "IMG" << 0 << true;
        QTest::newRow("longer base") << "IMG_1.jpg" << 0 << "IMG" << 0 << false;
        QTest::newRow("no extension, empty text") << "README" << 1 << "" << 0 << true;
        // The extension compared here is only the part between the first and second dots, so
        // "a.b.c" meets "b". This is narrower than the part a new extension replaces.
        QTest::newRow("extension is the second field") << "a.b.c" << 1 << "b" << 0 << true;
        // A missing extension counts as an empty text, which differs from "jpg": "other than"
        // therefore also takes files with no extension.
        QTest::newRow("other than jpg") << "README" << 1 << "jpg" << 1 << true;
        QTest::newRow("other than jpg, a JPG") << "x.JPG" << 1 << "jpg" << 1 << false;
        QTest::newRow("contains") << "holiday.png" << 0 << "DAY" << 2 << true;
        QTest::newRow("not contains") << "holiday.png" << 0 << "DAY" << 3 << false;
        QTest::newRow("contains the empty text") << "x.png" << 0 << "" << 2 << true;
        QTest::newRow("not contains the empty text") << "x.png" << 0 << "" << 3 << false;
        QTest::newRow("text with a space is used as typed") << "a b.txt" << 0 << "a " << 2 << true;
        QTest::newRow("date as shown") << "d.jpg" << 2 << "2026/12/12" << 0 << true;
        // The same day as the row above, but dates are compared as text in the form shown, so
        // hyphens do not match slashes.
        QTest::newRow("date in another format") << "d.jpg" << 2 << "2026-12-12" << 0 << false;
    }
    void deleteCondition()
    {
        QFETCH(QString, name);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(int, relation);
        QFETCH(bool, meets);
        SourceRow row;
        row.name = name;
        row.createdDay = QDate(2026, 12, 12).toJulianDay();
        QCOMPARE(meetsDeleteCondition(row, static_cast<DeleteField>(field), text, static_cast<DeleteRelation>(relation)),
                 meets);
    }

    // "folderOfRow" holds, for each entry, an index into "folders", or -1 for an entry that gets
    // none. Grouping 0 takes the first n characters, 1 the extension, 2 the date.
    void folderList_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("grouping");
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QList<int>>("folderOfRow");
        // Keys match without regard to case, and a folder stands where its key last occurs: png
        // last at row 1, jpg at row 3, so png comes first although a.jpg opens the list.
        QTest::newRow("extension: last occurrence wins place and case")
            << QStringList{"a.jpg", "b.png", "c.JPG", "d.jpg"} << 1 << 0 << QStringList{"png", "jpg"}
            << QList<int>{1, 0, 1, 1};
        QTest::newRow("extension: none gives no folder")
            << QStringList{"README", "a.txt"} << 1 << 0 << QStringList{"txt"} << QList<int>{-1, 0};
        QTest::newRow("first three characters")
            << QStringList{"IMG001.jpg", "IMG002.jpg", "DSC001.jpg"} << 0 << 3 << QStringList{"IMG", "DSC"}
            << QList<int>{0, 0, 1};
        // The characters come from the whole name, extension included: "ab.c" has fewer than 6 and
        // is used as it is.
        QTest::newRow("key longer than the name")
            << QStringList{"ab.c", "abcdefgh.jpg"} << 0 << 6 << QStringList{"ab.c", "abcdef"} << QList<int>{0, 1};
        QTest::newRow("first character outside the BMP")
            << QStringList{"𠮷田.jpg", "𠮷川.jpg", "吉田.jpg"} << 0 << 1 << QStringList{"𠮷", "吉"}
            << QList<int>{0, 0, 1};
        // Characters are code points, not UTF-16 units. Three units would end in the middle of the
        // second emoji and give both files one key; three code points reach the "a" and the "b"
        // that part them.
        QTest::newRow("emoji") << QStringList{"😀😀a.jpg", "😀😀b.jpg"} << 0 << 3 << QStringList{"😀😀a", "😀😀b"}
                               << QList<int>{0, 1};
        QTest::newRow("no characters") << QStringList{"a.jpg"} << 0 << 0 << QStringList{} << QList<int>{-1};
        QTest::newRow("date text with slashes")
            << QStringList{"x|2026/12/12", "y|2026/12/12", "z|"} << 2 << 0 << QStringList{"2026-12-12"}
            << QList<int>{0, 0, -1};
        QTest::newRow("dots give no folder") << QStringList{"..", "..x"} << 0 << 2 << QStringList{} << QList<int>{-1, -1};
    }
    void folderList()
    {
        QFETCH(QStringList, names);
        QFETCH(int, grouping);
        QFETCH(int, n);
        QFETCH(QStringList, folders);
        QFETCH(QList<int>, folderOfRow);
        // "name|date"; a row without a date has no valid day.
        std::vector<SourceRow> sources;
        std::vector<ResultRow> rows;
        for (const QString &entry : names) {
            SourceRow source;
            source.name = entry.section(QLatin1Char('|'), 0, 0);
            source.createdDay = dayOfRow(QDate::fromString(entry.section(QLatin1Char('|'), 1, 1), QStringLiteral("yyyy/MM/dd")).toJulianDay());
            ResultRow r;
            r.name = source.name;
            // Taken before the source is pushed, so the size is the index the source is about to
            // get.
            r.source = static_cast<int>(sources.size());
            rows.push_back(r);
            sources.push_back(source);
        }
        const RunSettings s = runSettings().groupBy(static_cast<Grouping>(grouping), n);
        const FolderPlan plan = planFolders(rows, sources, s);
        QCOMPARE(plan.names, folders);
        // "::" again, this time because the fetched list hides the function.
        for (size_t r = 0; r < rows.size(); ++r)
            QCOMPARE(::folderOfRow(plan, rows[r], sources[r], static_cast<int>(r), s), folderOfRow.value(static_cast<int>(r)));
    }

    // A run makes its plan a slice of rows at a time; the plan is the one
    // made at once, its folders' places and letter case included.
    void aPlanMadeInSlicesIsThePlanMadeAtOnce()
    {
        const QStringList extensions{"jpg", "png", "JPG", "txt", "", "Png", "raw"};
        std::vector<SourceRow> sources(1000);
        std::vector<ResultRow> rows(sources.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            // Row 999 would get "Png" (999 % 7 is 5); "jpg" is forced so that the folder expected
            // last is known.
            const QString &extension = r + 1 == rows.size() ? QStringLiteral("jpg") : extensions[qsizetype(r % 7)];
            sources[r].name = QStringLiteral("e%1").arg(r) + (extension.isEmpty() ? QString() : '.' + extension);
            rows[r].name = sources[r].name;
            rows[r].source = static_cast<int>(r);
        }
        const RunSettings s = runSettings().groupBy(Grouping::Extension);
        const FolderPlan atOnce = planFolders(rows, sources, s);

        FolderPlanner planner(rows, sources, s);
        int slices = 1;
        // The default time point is the clock's zero, a deadline already past, so each call stops
        // as early as it can and returns false until the rows are done.
        while (!planner.planRowsUntil(std::chrono::steady_clock::time_point()))
            ++slices;
        const FolderPlan sliced = planner.takePlan();
        // Without this the comparison could pass with everything planned in a single call.
        QVERIFY(slices > 1);
        QCOMPARE(sliced.names, atOnce.names);
        QCOMPARE(sliced.byKey, atOnce.byKey);
        QCOMPARE(sliced.names.last(), QStringLiteral("jpg"));
    }

    void blocks_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("folders");
        // Names give the full range of a block even when the last is not full: 12 rows in fives
        // leave 2 for the third folder, still named up to 15.
        QTest::newRow("ranges from the start number") << 12 << 5 << 1 << 0 << QStringList{"1〜5", "6〜10", "11〜15"};
        QTest::newRow("per-folder numbering") << 12 << 5 << 1 << 1 << QStringList{"1（5枚）", "2（5枚）", "3（5枚）"};
        // With n = 1 the names are the folders' own places from 1, not file numbers from 7.
        QTest::newRow("one per folder ignores the start") << 3 << 1 << 7 << 0 << QStringList{"1", "2", "3"};
        QTest::newRow("blocks of two") << 5 << 2 << 0 << 0 << QStringList{"0〜1", "2〜3", "4〜5"};
        QTest::newRow("no count") << 4 << 0 << 0 << 0 << QStringList{};
    }
    void blocks()
    {
        QFETCH(int, rows);
        QFETCH(int, n);
        QFETCH(int, start);
        QFETCH(int, order);
        QFETCH(QStringList, folders);
        // Default rows and no sources are enough: fixed blocks depend on a row's place, not on its
        // name or date.
        const std::vector<ResultRow> table(static_cast<size_t>(rows));
        RunSettingsBuilder s = runSettings().groupBy(Grouping::FixedCount, n).from(start);
        if (static_cast<FolderOrder>(order) == FolderOrder::NumberPerFolder)
            s.numberPerFolder();
        const FolderPlan plan = planFolders(table, {}, s);
        QCOMPARE(plan.names, folders);
        // The last row must fall in the last folder: of 12 rows in fives, index 11 belongs to
        // folder 2.
        if (n > 0)
            QCOMPARE(folderOfRow(plan, table.back(), SourceRow(), rows - 1, s), static_cast<int>(folders.size()) - 1);
    }
};

QUILLET_CORE_TEST_MAIN(RunRulesTest)
#include "test_run_rules.moc"
