// Names in natural order: runs of digits compare as the numbers they
// write, for the order a folder is listed in, the sort by name and the
// numbering that follows the list; the plain order stays one choice away.

#include "CoreTestSupport.h"

#include "core/job/ListOrder.h"
#include "core/job/NaturalOrder.h"

#include <QRandomGenerator>

#include <algorithm>
#include <numeric>

using namespace testing;

namespace {

std::vector<SourceRow> rowsNamed(const QStringList &names)
{
    std::vector<SourceRow> rows;
    for (const QString &name : names) {
        SourceRow row;
        row.name = name;
        rows.push_back(row);
    }
    return rows;
}

QStringList namesOf(const std::vector<SourceRow> &rows)
{
    QStringList names;
    for (const SourceRow &row : rows)
        names << row.name;
    return names;
}

QStringList namesIn(const std::vector<SourceRow> &rows, const std::vector<int> &order)
{
    QStringList names;
    for (const int i : order)
        names << rows[static_cast<size_t>(i)].name;
    return names;
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

class NameOrderTest : public QObject
{
    Q_OBJECT

    CaseFolders m_folders;

private slots:
    // Each pair as naturalCompare orders it, both ways round.
    void digitsCompareAsNumbers_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        const QString longRun = QString(40, QLatin1Char('9'));
        QTest::newRow("at the end") << "scan2" << "scan10" << -1;
        QTest::newRow("at the start") << "2 scan" << "10 scan" << -1;
        QTest::newRow("in the middle") << "a2b" << "a10b" << -1;
        QTest::newRow("several runs") << "v1.10" << "v1.9" << 1;
        QTest::newRow("leading zeros are the same number") << "img007" << "img7" << 0;
        QTest::newRow("zero and zeros") << "a0" << "a000" << 0;
        QTest::newRow("leading zeros do not make a number larger") << "p0009" << "p10" << -1;
        QTest::newRow("a run longer than any integer") << "x" + longRun << "x1" + QString(40, QLatin1Char('0')) << -1;
        QTest::newRow("long runs that differ at the last digit") << longRun + "8" << longRun + "9" << -1;
        QTest::newRow("full-width digits") << "scan２" << "scan10" << -1;
        QTest::newRow("full-width and ASCII write one number") << "scan１０" << "scan10" << 0;
        QTest::newRow("another script's digits") << QStringLiteral("p\u0663") << "p10" << -1;
        QTest::newRow("a name that ends first") << "a" << "a1" << -1;
        QTest::newRow("digits before letters") << "1a" << "a" << -1;
        QTest::newRow("a hyphen before a number") << "a-1" << "a1" << -1;
        QTest::newRow("an underscore after a number") << "a_1" << "a1" << 1;
        QTest::newRow("a byte that is not UTF-8 is a character") << fs::nameText("scan\xe9" "2") << fs::nameText("scan\xe9" "10") << -1;
        QTest::newRow("equal names") << "photo.jpg" << "photo.jpg" << 0;
    }
    void digitsCompareAsNumbers()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(sign(naturalCompare(a, b)), order);
        QCOMPARE(sign(naturalCompare(b, a)), -order);
    }

    // Rows come in the plain order a listing gives; the list takes them in
    // its order, each told its place, and sorting by name ascending changes
    // nothing; descending, names that share a place keep their order.
    void theListOrder_data()
    {
        QTest::addColumn<int>("comparison");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("descending");
        const QStringList plain{"A1", "a01", "a1", "a10", "a2", "b", "scan1", "scan10", "scan2"};
        QTest::newRow("natural: numbers, then leading zeros, then case")
            << int(NameComparison::Natural)
            << QStringList{"a01", "A1", "a1", "a2", "a10", "b", "scan1", "scan2", "scan10"}
            << QStringList{"scan10", "scan2", "scan1", "b", "a10", "a2", "A1", "a1", "a01"};
        QTest::newRow("plain, as before") << int(NameComparison::Plain) << plain
                                          << QStringList{"scan2", "scan10", "scan1", "b", "a2", "a10", "A1", "a1", "a01"};
    }
    void theListOrder()
    {
        QFETCH(int, comparison);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, descending);
        std::vector<SourceRow> rows = rowsNamed({"A1", "a01", "a1", "a10", "a2", "b", "scan1", "scan10", "scan2"});
        takeInListOrder(rows, static_cast<NameComparison>(comparison));
        QCOMPARE(namesOf(rows), listed);
        for (size_t i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i].listedAt, std::uint32_t(i));
        const std::vector<int> ascending = sortedOrder(rows, SortKey::Name, false);
        if (comparison == int(NameComparison::Natural))
            QCOMPARE(namesIn(rows, ascending), listed);
        QCOMPARE(namesIn(rows, sortedOrder(rows, SortKey::Name, true)), descending);
    }

    // A large list is placed on two threads: its order is a plain stable
    // sort by the natural comparison, with names equal under it in their
    // plain order, letter case ignored.
    void largeListsSortLikeAStableSortInNaturalOrder()
    {
        QRandomGenerator random(11);
        const QStringList stems{"img", "IMG", "scan", "Scan ", "p", "写真", "ｐ"};
        const QStringList digits{"0", "1", "2", "9", "１", "２"};
        std::vector<SourceRow> rows(60000);
        for (SourceRow &row : rows) {
            QString name = stems[random.bounded(stems.size())];
            const int length = random.bounded(1, 5);
            for (int i = 0; i < length; ++i)
                name += digits[random.bounded(digits.size())];
            row.name = name + (random.bounded(2) ? QStringLiteral(".jpg") : QStringLiteral("b"));
        }
        placeRows(rows, NameComparison::Natural);
        std::vector<int> expected(rows.size());
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&rows](int a, int b) {
            const QString x = rows[static_cast<size_t>(a)].name.toCaseFolded();
            const QString y = rows[static_cast<size_t>(b)].name.toCaseFolded();
            const int natural = naturalCompare(x, y);
            return natural != 0 ? natural < 0 : x < y;
        });
        QVERIFY(sortedOrder(rows, SortKey::Name, false) == expected);
    }

    // A real folder: listed in natural order, whatever bytes its names hold,
    // and renamed with numbers in that order; each name keeps its bytes.
    void aFolderIsListedAndNumberedInNaturalOrder()
    {
        const QString folder = m_folders.fresh();
        const QList<QByteArray> names{"scan10.jpg", "scan2.jpg", "scan1.jpg", "Scan3.jpg", "scan\xe9" "2.jpg",
                                      "scan\xe9" "10.jpg", "scan\xef\xbc\x94.jpg"};
        for (const QByteArray &name : names)
            makeRawFile(folder, name, name);

        FolderIntake intake = takeInFolder(folder, NameComparison::Natural);
        QVERIFY(intake.result.ok);
        QList<QByteArray> listed;
        for (const SourceRow &row : intake.rows)
            listed << fs::nameBytes(row.name);
        QCOMPARE(listed, (QList<QByteArray>{"scan1.jpg", "scan2.jpg", "Scan3.jpg", "scan\xef\xbc\x94.jpg",
                                            "scan10.jpg", "scan\xe9" "2.jpg", "scan\xe9" "10.jpg"}));

        FileResult opened;
        RunEngine run(intake.rows, runSettings().renameTo(QStringLiteral("p")).from(1).digits(2),
                      OpenFolder::open(folder, opened));
        runToCompletion(run);
        QVERIFY(run.failures().empty());
        // Each file holds its old name: the numbers follow the list.
        const QList<QByteArray> numbered{"p01.jpg", "p02.jpg", "p03.jpg", "p04.jpg", "p05.jpg", "p06.jpg", "p07.jpg"};
        for (qsizetype i = 0; i < numbered.size(); ++i)
            QCOMPARE(readFile(folder + QLatin1Char('/') + QString::fromLatin1(numbered[i])), listed[i]);

        // The plain order, as before.
        const QString plainFolder = m_folders.fresh({{"scan10.jpg", ""}, {"scan2.jpg", ""}, {"scan1.jpg", ""}});
        QCOMPARE(namesOf(takeInFolder(plainFolder, NameComparison::Plain).rows),
                 (QStringList{"scan1.jpg", "scan10.jpg", "scan2.jpg"}));
    }
};

QUILLET_CORE_TEST_MAIN(NameOrderTest)
#include "test_name_order.moc"
