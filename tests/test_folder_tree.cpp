// A folder read as a tree: which entries it shows and how deep, links
// that lead out or round in circles, folders it cannot show whole, reads
// that stop when asked, and the order of a large folder.

#include "CoreTestSupport.h"

#include "core/result/FolderTree.h"

#include <QDir>
#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing;

namespace {

// How deep node `node` lies: 0 for the root.
int depthOf(const FolderTree &tree, int node)
{
    int depth = 0;
    for (int n = tree.nodes[static_cast<size_t>(node)].parent; n >= 0; n = tree.nodes[static_cast<size_t>(n)].parent)
        ++depth;
    return depth;
}

// Every row with every folder open, top to bottom, as "indent name | count".
QStringList rowsOf(const FolderTree &tree)
{
    QStringList out;
    for (const int node : rowsOfOpenTree(tree))
        out << QString(depthOf(tree, node) * 2, QLatin1Char(' ')) + tree.nameOf(node) + QStringLiteral(" | ")
                   + countColumnText(tree.nodes[static_cast<size_t>(node)]);
    return out;
}

// The first node named `name`, or -1.
int nodeNamed(const FolderTree &tree, const QString &name)
{
    for (int node = 0; node < static_cast<int>(tree.nodes.size()); ++node) {
        if (tree.nameOf(node) == name)
            return node;
    }
    return -1;
}

} // namespace

class FolderTreeTest : public QObject
{
    Q_OBJECT

    CaseFolders m_folders;

private slots:
    // The root counts the rows it lists, like a count the user can check
    // against the tree; an emptied folder shows 0.
    void rootCountsTheEntriesItLists_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("count");
        QTest::newRow("emptied") << QStringList{} << "0 ファイル";
        QTest::newRow("two files") << QStringList{"a.jpg", "b.jpg"} << "2 ファイル";
        QTest::newRow("hidden files left out") << QStringList{".DS_Store", ".h", "a.jpg"} << "1 ファイル";
        QTest::newRow("hidden folder listed") << QStringList{".git/", "a.jpg"} << "2 ファイル";
    }
    void rootCountsTheEntriesItLists()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, count);
        QMap<QString, QByteArray> contents;
        for (const QString &name : entries)
            contents.insert(name, "x");
        const FolderTree tree = readTree(m_folders.fresh(contents), {});
        QCOMPARE(countColumnText(tree.nodes[0]), count);
    }

    // Links to outside the folder are rows, never entered; no folder is
    // entered twice, however many links lead to it.
    void linksNeverLeadOutsideNorRoundInCircles()
    {
        const QString top = m_folders.filePath(QStringLiteral("links"));
        writeFile(top + QStringLiteral("/real/inside.txt"), "x");
        writeFile(m_folders.filePath(QStringLiteral("outside/o.txt")), "o");
        QVERIFY(QFile::link(QStringLiteral("/"), top + QStringLiteral("/root")));
        QVERIFY(QFile::link(m_folders.filePath(QStringLiteral("outside")), top + QStringLiteral("/out")));
        QVERIFY(QFile::link(top + QStringLiteral("/real"), top + QStringLiteral("/zreal")));
        // A web: both links of every level lead to the next level, so a walk
        // that only stops at its own ancestors takes 2^24 paths.
        const int levels = 24;
        for (int i = 0; i < levels; ++i) {
            const QString level = top + QStringLiteral("/web/L%1").arg(i);
            QDir().mkpath(level);
            for (const char *name : {"/a", "/b"})
                QVERIFY(QFile::link(top + QStringLiteral("/web/L%1").arg(i + 1), level + QLatin1String(name)));
        }
        writeFile(top + QStringLiteral("/web/L%1/end.txt").arg(levels), "end");

        const FolderTree tree = readTree(top, {});
        const QStringList shown = rowsOf(tree);
        QCOMPARE(shown.mid(0, 5), (QStringList{
                                      "links | 5 ファイル",
                                      "  out | 1 ファイル",
                                      "  real | 1 ファイル",
                                      "    inside.txt | ",
                                      QStringLiteral("  root | %1 ファイル").arg(QDir::root().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).size()),
                                  }));
        // Each level of the web is entered once: through its first link or
        // where it lies, never both.
        QCOMPARE(shown.filter(QStringLiteral("end.txt")).size(), 1);
        QVERIFY2(shown.size() < 4 * levels, qPrintable(QString::number(shown.size())));
        QCOMPARE(shown.last(), QStringLiteral("  zreal | 1 ファイル"));
        for (const char *name : {"out", "root"}) // cannot be opened
            QVERIFY(!tree.nodes[static_cast<size_t>(nodeNamed(tree, QLatin1String(name)))].entered);
        QVERIFY(tree.nodes[static_cast<size_t>(nodeNamed(tree, QStringLiteral("real")))].entered);
    }

    // A folder too deep or with too long a path to show is marked, never
    // left out in silence.
    void foldersThatCannotBeShownWholeSaySo_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("nameLength");
        QTest::newRow("300 levels deep") << 300 << 1;
        QTest::newRow("a path longer than the system takes") << 24 << 250;
    }
    void foldersThatCannotBeShownWholeSaySo()
    {
        QFETCH(int, levels);
        QFETCH(int, nameLength);
        const QString top = m_folders.filePath(QStringLiteral("deep"));
        QDir().mkpath(top);
        const QByteArray name(nameLength, 'd');
        int fd = open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < levels && fd >= 0; ++i) {
            QCOMPARE(mkdirat(fd, name.constData(), 0700), 0);
            const int next = openat(fd, name.constData(), O_RDONLY | O_DIRECTORY);
            close(fd);
            fd = next;
        }
        QVERIFY(fd >= 0);
        close(fd);

        const FolderTree tree = readTree(top, {});
        // One folder in each: the rows go down one level at a time.
        const std::vector<int> rows = rowsOfOpenTree(tree);
        const int deepest = static_cast<int>(rows.size()) - 1;
        for (int row = 0; row < deepest; ++row)
            QCOMPARE(tree.nodes[static_cast<size_t>(rows[static_cast<size_t>(row)])].rowCount(), 1);
        QCOMPARE(depthOf(tree, rows.back()), deepest);
        QVERIFY(deepest > 0 && deepest < levels);
        QCOMPARE(countColumnText(tree.nodes[static_cast<size_t>(rows.back())]), QStringLiteral("表示省略"));
        // Qt removes by path and cannot go that deep.
        QCOMPARE(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), top}), 0);
    }

    // A read stops when asked: the job was reset or replaced, the program
    // quits.
    void aReadStopsWhenAsked()
    {
        const QString top = m_folders.fresh();
        for (int i = 0; i < 2000; ++i)
            writeFile(top + QStringLiteral("/d%1/f.txt").arg(i % 50) + QString::number(i), "");
        int asked = 0;
        const FolderTree cut = readTree(top, [&] { return ++asked <= 10; });
        QVERIFY(cut.nodes.size() <= 12);
        QVERIFY(readTree(top, {}).nodes.size() > 2000);
    }

    void aLargeFolderIsReadInNameOrderWithEachFolderUnderItsOwnRow()
    {
        // Enough entries for the names to be put in order beside the looks.
        const QString top = m_folders.filePath(QStringLiteral("large"));
        const int count = 21000;
        QStringList shown;
        for (int i = 0; i < count; ++i) {
            const int n = (i * 7919) % count;
            const QString name = QStringLiteral("%1%2").arg(n % 3 == 0 ? "F" : n % 3 == 1 ? "f" : "写真").arg(n);
            if (n % 1000 == 0) {
                // A folder holds one file named after it.
                writeFile(top + QLatin1Char('/') + name + QLatin1Char('/') + name + QStringLiteral(".txt"), "");
                shown << name;
            } else if (n % 500 == 0) {
                writeFile(top + QStringLiteral("/.") + name, "");
            } else {
                writeFile(top + QLatin1Char('/') + name, QByteArray(n % 7, 'x'));
                shown << name;
            }
        }
        shown.sort();
        const FolderTree tree = readTree(top, {});
        const TreeNode &root = tree.nodes[0];
        QCOMPARE(root.rowCount(), shown.size());
        for (int row = 0; row < root.rowCount(); ++row) {
            const int at = tree.childAt(0, row);
            const TreeNode &node = tree.nodes[static_cast<size_t>(at)];
            const QString name = tree.nameOf(at);
            QCOMPARE(name, shown[row]);
            QCOMPARE(node.row, row);
            QCOMPARE(node.parent, 0);
            const int n = name.mid(name.startsWith(QStringLiteral("写真")) ? 2 : 1).toInt();
            QCOMPARE(node.folder, n % 1000 == 0);
            if (node.folder) {
                QVERIFY(node.entered);
                QCOMPARE(node.rowCount(), 1);
                QCOMPARE(tree.nameOf(tree.childAt(at, 0)), name + QStringLiteral(".txt"));
                QCOMPARE(pathOf(tree, tree.childAt(at, 0)), top + QLatin1Char('/') + name + QLatin1Char('/') + name + QStringLiteral(".txt"));
            } else {
                QCOMPARE(node.size, std::int64_t(n % 7));
            }
        }
    }
};

QUILLET_CORE_TEST_MAIN(FolderTreeTest)
#include "test_folder_tree.moc"
