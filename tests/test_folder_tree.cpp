// A folder read as a tree: which entries it shows and how deep, links
// that lead out or round in circles, folders it cannot show whole, reads
// that stop when asked, and the order of a large folder.

#include "CoreTestSupport.h"

#include "core/platform/FileName.h"
#include "core/platform/FileSystem.h"
#include "core/result/FolderTree.h"

#include <QDir>
#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing;

namespace {

// Every row with every folder open, top to bottom, as "indent name | count".
QStringList rowsOf(const FolderTree &tree)
{
    QStringList out;
    for (const int node : rowsOfOpenTree(tree))
        out << QString(tree.depthOf(node) * 2, QLatin1Char(' ')) + tree.nameOf(node) + QStringLiteral(" | ")
                   + countColumnText(tree, node);
    return out;
}

// The first node named `name`, or -1.
int nodeNamed(const FolderTree &tree, const QString &name)
{
    for (int node = 0; node < tree.nodeLimit(); ++node) {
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
        QCOMPARE(countColumnText(tree, 0), count);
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
            QVERIFY(!tree.isEntered(nodeNamed(tree, QLatin1String(name))));
        QVERIFY(tree.isEntered(nodeNamed(tree, QStringLiteral("real"))));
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
            QCOMPARE(tree.entryCount(rows[static_cast<size_t>(row)]), 1);
        QCOMPARE(tree.depthOf(rows.back()), deepest);
        QVERIFY(deepest > 0 && deepest < levels);
        QCOMPARE(countColumnText(tree, rows.back()), QStringLiteral("表示省略"));
        // Qt removes by path and cannot go that deep.
        QCOMPARE(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), top}), 0);
    }

    // A folder read again over and over takes no more room: its old
    // entries' slots are reused, and what the names and the child table
    // leave unused is packed away.
    void aFolderReadAgainReusesItsRoom()
    {
        const QString top = m_folders.fresh({{"a.txt", "a"}});
        for (int i = 0; i < 100; ++i)
            writeFile(top + QStringLiteral("/sub/f%1.txt").arg(i), "");
        FolderTree tree = readTree(top, {});
        const FolderTree::Footprint read = tree.footprint();
        const int sub = nodeNamed(tree, QStringLiteral("sub"));
        writeFile(top + QStringLiteral("/sub/new.txt"), "n");
        for (int again = 0; again < 5; ++again)
            tree.replaceEntriesOf(sub, readSubtree(tree, sub, {}));
        QCOMPARE(tree.entryCount(sub), 101);
        QCOMPARE(tree.nameOf(tree.entryAt(sub, 100)), QStringLiteral("new.txt"));
        QCOMPARE(tree.footprint().nodeSlots, read.nodeSlots + 1);
        QVERIFY(tree.footprint().nameBytes <= 2 * read.nameBytes);
        QVERIFY(tree.footprint().childSlots <= 2 * read.childSlots);
        QCOMPARE(tree.parentOf(tree.entryAt(sub, 0)), sub);
        QCOMPARE(tree.pathOf(tree.entryAt(sub, 100)), top + QStringLiteral("/sub/new.txt"));
    }

    // An entry removed goes with what it holds; the entries after it move
    // up a place and keep their paths, and its slots serve the next read.
    void anEntryRemovedLeavesTheOthersInPlace()
    {
        const QString top = m_folders.fresh({{"a.txt", "a"}, {"b.txt", "b"}, {"c/in.txt", "i"}, {"d/e/f.txt", "f"}, {"g.txt", "g"}});
        FolderTree tree = readTree(top, {});
        const int nodesRead = tree.nodeLimit();
        tree.remove(nodeNamed(tree, QStringLiteral("b.txt")));
        tree.remove(nodeNamed(tree, QStringLiteral("d")));
        tree.remove(0); // the root stays
        QCOMPARE(rowsOf(tree).mid(1), (QStringList{"  a.txt | ", "  c | 1 ファイル", "    in.txt | ", "  g.txt | "}));
        const int g = tree.entryAt(0, 2);
        QCOMPARE(tree.placeOf(g), 2);
        QCOMPARE(tree.pathOf(g), top + QStringLiteral("/g.txt"));
        QCOMPARE(tree.pathOf(tree.entryAt(tree.entryAt(0, 1), 0)), top + QStringLiteral("/c/in.txt"));

        tree.replaceEntriesOf(0, readSubtree(tree, 0, {}));
        QCOMPARE(rowsOf(tree).mid(1), (QStringList{"  a.txt | ", "  b.txt | ", "  c | 1 ファイル", "    in.txt | ",
                                                   "  d | 1 ファイル", "    e | 1 ファイル", "      f.txt | ", "  g.txt | "}));
        QCOMPARE(tree.nodeLimit(), nodesRead);
    }

    // Names that are no UTF-8 keep their bytes, and lead back to their
    // entries, also once their folder was read again.
    void namesThatAreNotUtf8KeepTheirBytes()
    {
        const QByteArray top = QFile::encodeName(m_folders.fresh());
        QCOMPARE(mkdir((top + "/d\xff").constData(), 0700), 0);
        for (const QByteArray &file : {QByteArray("/caf\xe9.txt"), QByteArray("/d\xff/\x80x.txt")}) {
            const int fd = open((top + file).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            QVERIFY(fd >= 0);
            close(fd);
        }
        FolderTree tree = readTree(QFile::decodeName(top), {});
        const int folder = nodeNamed(tree, fs::nameText("d\xff"));
        tree.replaceEntriesOf(folder, readSubtree(tree, folder, {}));
        const int inside = tree.entryAt(folder, 0);
        QCOMPARE(tree.nameBytesOf(inside), QByteArrayView("\x80x.txt"));
        for (const int node : {nodeNamed(tree, fs::nameText("caf\xe9.txt")), folder, inside})
            QVERIFY2(fs::lookUp(tree.pathOf(node)).ok, qPrintable(tree.pathOf(node)));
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
        QVERIFY(cut.nodeLimit() <= 12);
        QVERIFY(readTree(top, {}).nodeLimit() > 2000);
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
        QCOMPARE(tree.entryCount(0), shown.size());
        for (int place = 0; place < tree.entryCount(0); ++place) {
            const int at = tree.entryAt(0, place);
            const QString name = tree.nameOf(at);
            QCOMPARE(name, shown[place]);
            QCOMPARE(tree.placeOf(at), place);
            QCOMPARE(tree.parentOf(at), 0);
            const int n = name.mid(name.startsWith(QStringLiteral("写真")) ? 2 : 1).toInt();
            QCOMPARE(tree.isFolder(at), n % 1000 == 0);
            if (tree.isFolder(at)) {
                QVERIFY(tree.isEntered(at));
                QCOMPARE(tree.entryCount(at), 1);
                QCOMPARE(tree.nameOf(tree.entryAt(at, 0)), name + QStringLiteral(".txt"));
                QCOMPARE(tree.pathOf(tree.entryAt(at, 0)), top + QLatin1Char('/') + name + QLatin1Char('/') + name + QStringLiteral(".txt"));
            } else {
                QCOMPARE(tree.sizeOf(at), std::int64_t(n % 7));
            }
        }
    }
};

QUILLET_CORE_TEST_MAIN(FolderTreeTest)
#include "test_folder_tree.moc"
