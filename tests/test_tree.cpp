// The result tree: what a folder looks like in it, links that lead back,
// expanding again, and type-to-select.

#include "TestSupport.h"

#include "core/platform/FileName.h"
#include "core/platform/FileSystem.h"
#include "core/platform/ShiftJis.h"
#include "core/result/ExportText.h"
#include "gui/models/DirTreeModel.h"
#include "gui/widgets/DirViewList.h"

#include <QAbstractItemModelTester>
#include <QProcess>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing;

class TreeTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_top;

    // Every visible row, top to bottom, as "indent name | count | size".
    static QStringList rows(DirViewList &list)
    {
        QStringList out;
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            const QModelIndex i = list.model()->index(row, 0);
            out << QString(list.rows()->depthOf(row) * 2, QLatin1Char(' ')) + i.data().toString()
                    + QStringLiteral(" | ") + i.siblingAtColumn(5).data().toString() + QStringLiteral(" | ")
                    + i.siblingAtColumn(1).data().toString();
        }
        return out;
    }

    // The first row from the top showing `name`, or -1.
    static int rowNamed(DirViewList &list, const QString &name)
    {
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            if (list.model()->index(row, 0).data().toString() == name)
                return row;
        }
        return -1;
    }

    static QString nameAt(DirViewList &list, int row) { return list.model()->index(row, 0).data().toString(); }

private slots:
    void initTestCase()
    {
        m_top = m_dir.filePath(QStringLiteral("top"));
        writeFile(m_top + QStringLiteral("/b.txt"), QByteArray(1500, 'b'));
        writeFile(m_top + QStringLiteral("/a.jpg"), QByteArray(2000, 'a'));
        writeFile(m_top + QStringLiteral("/.hidden"), "h");
        writeFile(m_top + QStringLiteral("/sub/c.png"), QByteArray(123, 'c'));
        writeFile(m_top + QStringLiteral("/sub/deeper/d.txt"), "");
        writeFile(m_top + QStringLiteral("/.git/config"), "x");
        QDir().mkpath(m_top + QStringLiteral("/empty"));
        // A link back to the top must not make the walk endless.
        QVERIFY(QFile::link(m_top, m_top + QStringLiteral("/sub/loop")));
    }

    void wholeTreeExpanded()
    {
        DirViewList list;
        list.resize(400, 600);
        QVERIFY(scanAndWait(list, m_top + QLatin1Char('/')));
        // Hidden files get no row, hidden folders do; the link back to the top is shown, not entered.
        QCOMPARE(rows(list), (QStringList{
                                 "top | 5 ファイル | ",
                                 "  .git | 1 ファイル | ",
                                 "    config |  | 0 K",
                                 "  a.jpg |  | 2 K",
                                 "  b.txt |  | 1.5 K",
                                 "  empty | 0 ファイル | ",
                                 "  sub | 3 ファイル | ",
                                 "    c.png |  | 0.1 K",
                                 "    deeper | 1 ファイル | ",
                                 "      d.txt |  | 0 K",
                                 "    loop | 6 ファイル | ",
                             }));
        // Folders carry the folder icon, files the document icon.
        QVERIFY(list.model()->index(0, 0).data(Qt::DecorationRole).canConvert<QPixmap>());
        QVERIFY(!list.model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().isNull());
    }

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
        QTemporaryDir dir;
        QMap<QString, QByteArray> contents;
        for (const QString &name : entries)
            contents.insert(name, "x");
        makeFolder(dir.path(), contents);
        DirViewList list;
        QVERIFY(scanAndWait(list, dir.path()));
        QCOMPARE(list.model()->index(0, 5).data().toString(), count);
    }

    void aFileGivenAsRootIsOnePlainRow()
    {
        DirViewList list;
        QVERIFY(scanAndWait(list, m_top + QStringLiteral("/a.jpg")));
        QCOMPARE(rows(list), QStringList{"a.jpg |  | "});
        QVERIFY(list.model()->index(0, 0).data(Qt::DecorationRole).isNull());
        // An empty path changes nothing.
        list.scanDir(QString());
        QCOMPARE(rows(list), QStringList{"a.jpg |  | "});
    }

    void aTreeStillBeingReadIsNeverShownAfterTheListWasCleared()
    {
        DirViewList list;
        list.scanDir(m_top);
        QVERIFY(list.isReading());
        list.clearRows();
        QVERIFY(!list.isReading());
        QTest::qWait(300);
        QCOMPARE(list.model()->rowCount(), 0);
        // The later of two reads wins.
        list.scanDir(m_top + QStringLiteral("/a.jpg"));
        QVERIFY(scanAndWait(list, m_top));
        QTest::qWait(100);
        QCOMPARE(list.model()->index(0, 0).data().toString(), QStringLiteral("top"));
    }

    void aFolderOpenedAgainIsReadAfresh()
    {
        DirViewList list;
        QVERIFY(scanAndWait(list, m_top));
        const int empty = rowNamed(list, QStringLiteral("empty"));
        list.collapse(empty);
        QVERIFY(!list.isExpanded(empty));
        writeFile(m_top + QStringLiteral("/empty/new.txt"), "n");
        list.expand(empty);
        QVERIFY(list.isExpanded(empty));
        QCOMPARE(list.rows()->entriesShown(empty), 1);
        QCOMPARE(nameAt(list, empty + 1), QStringLiteral("new.txt"));
        QCOMPARE(list.rows()->depthOf(empty + 1), 2);
        QFile::remove(m_top + QStringLiteral("/empty/new.txt"));
    }

    // A row knows the path of its entry however deep it lies, and a folder
    // deep down is read again from its own place on the disk.
    void rowsKnowTheirPaths()
    {
        DirViewList list;
        QVERIFY(scanAndWait(list, m_top + QLatin1Char('/')));
        const DirTreeModel &tree = *list.rows();
        const int deeper = rowNamed(list, QStringLiteral("deeper"));
        const int file = deeper + 1;
        QCOMPARE(nameAt(list, file), QStringLiteral("d.txt"));
        QCOMPARE(tree.pathOf(0), m_top);
        QCOMPARE(tree.pathOf(deeper), m_top + QStringLiteral("/sub/deeper"));
        QCOMPARE(tree.pathOf(file), m_top + QStringLiteral("/sub/deeper/d.txt"));
        QCOMPARE(tree.parentRow(file), deeper);
        QCOMPARE(tree.parentRow(deeper), rowNamed(list, QStringLiteral("sub")));
        QCOMPARE(tree.parentRow(0), -1);

        writeFile(m_top + QStringLiteral("/sub/deeper/e.txt"), "e");
        list.collapse(deeper);
        list.expand(deeper);
        QCOMPARE(tree.entriesShown(deeper), 2);
        QCOMPARE(tree.pathOf(deeper + 2), m_top + QStringLiteral("/sub/deeper/e.txt"));
        QCOMPARE(nameAt(list, deeper), QStringLiteral("deeper"));
        QCOMPARE(nameAt(list, deeper + 3), QStringLiteral("loop"));
        QFile::remove(m_top + QStringLiteral("/sub/deeper/e.txt"));
    }

    // Links to outside the folder are rows, never entered; no folder is
    // entered twice, however many links lead to it.
    void linksNeverLeadOutsideNorRoundInCircles()
    {
        const QString top = m_dir.filePath(QStringLiteral("links"));
        writeFile(top + QStringLiteral("/real/inside.txt"), "x");
        writeFile(m_dir.filePath(QStringLiteral("outside/o.txt")), "o");
        QVERIFY(QFile::link(QStringLiteral("/"), top + QStringLiteral("/root")));
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("outside")), top + QStringLiteral("/out")));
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

        DirViewList list;
        QVERIFY(scanAndWait(list, top));
        const QStringList shown = rows(list);
        QCOMPARE(shown.mid(0, 5), (QStringList{
                                      "links | 5 ファイル | ",
                                      "  out | 1 ファイル | ",
                                      "  real | 1 ファイル | ",
                                      "    inside.txt |  | 0 K",
                                      QStringLiteral("  root | %1 ファイル | ").arg(QDir::root().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).size()),
                                  }));
        // Each level of the web is entered once: through its first link or
        // where it lies, never both.
        QCOMPARE(shown.filter(QStringLiteral("end.txt")).size(), 1);
        QVERIFY2(shown.size() < 4 * levels, qPrintable(QString::number(shown.size())));
        QCOMPARE(shown.last(), QStringLiteral("  zreal | 1 ファイル | "));
        for (const char *name : {"out", "root"}) // cannot be opened
            QVERIFY(!list.rows()->canOpen(rowNamed(list, QLatin1String(name))));
        QVERIFY(list.rows()->canOpen(rowNamed(list, QStringLiteral("real"))));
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
        const QString top = m_dir.filePath(QStringLiteral("deep"));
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

        DirViewList list;
        QVERIFY(scanAndWait(list, top));
        int deepest = 0;
        while (list.rows()->entriesShown(deepest) > 0)
            ++deepest;
        QCOMPARE(list.model()->rowCount(), deepest + 1);
        QCOMPARE(list.rows()->depthOf(deepest), deepest);
        QVERIFY(deepest > 0 && deepest < levels);
        QCOMPARE(list.model()->index(deepest, 5).data().toString(), QStringLiteral("表示省略"));
        // Qt removes by path and cannot go that deep.
        QCOMPARE(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), top}), 0);
    }

    // Closing and opening a folder again and again keeps as many rows as
    // there are to show.
    void aFolderOpenedAgainLeavesNoRowsBehind()
    {
        const QString top = m_dir.filePath(QStringLiteral("cycles"));
        for (int i = 0; i < 100; ++i)
            writeFile(top + QStringLiteral("/sub/f%1.txt").arg(i), "");
        DirViewList list;
        QVERIFY(scanAndWait(list, top));
        const FolderTree &tree = list.rows()->tree();
        const size_t kept = tree.nodes.size();
        const qsizetype namesKept = tree.names.size();
        const size_t childrenKept = tree.children.size();
        const int sub = 1;
        for (int cycle = 0; cycle < 5; ++cycle) {
            list.collapse(sub);
            list.expand(sub);
        }
        QCOMPARE(list.rows()->entriesShown(sub), 100);
        QCOMPARE(list.model()->rowCount(), 102);
        QCOMPARE(list.rows()->tree().nodes.size(), kept);
        // What the rereads left behind of the names and rows is packed away.
        QVERIFY(tree.names.size() <= 2 * namesKept);
        QVERIFY(tree.children.size() <= 2 * childrenKept);
    }

    // Names that are no UTF-8 show as the listing shows them and lead back
    // to their entries, also once their folder was read again.
    void namesThatAreNotUtf8LeadBackToTheirEntries()
    {
        const QByteArray top = QFile::encodeName(m_dir.filePath(QStringLiteral("bytes")));
        QVERIFY(QDir().mkpath(QFile::decodeName(top)));
        QCOMPARE(mkdir((top + "/d\xff").constData(), 0700), 0);
        for (const QByteArray &file : {QByteArray("/caf\xe9.txt"), QByteArray("/d\xff/\x80x.txt")}) {
            const int fd = open((top + file).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            QVERIFY(fd >= 0);
            close(fd);
        }

        DirViewList list;
        QVERIFY(scanAndWait(list, QFile::decodeName(top)));
        const DirTreeModel &model = *list.rows();
        const int file = 1;
        const int folder = 2;
        QCOMPARE(nameAt(list, file), fs::nameText("caf\xe9.txt"));
        QCOMPARE(nameAt(list, folder), fs::nameText("d\xff"));
        list.collapse(folder);
        list.expand(folder);
        const int inside = folder + 1;
        QCOMPARE(nameAt(list, inside), fs::nameText("\x80x.txt"));
        for (const int row : {file, folder, inside})
            QVERIFY2(fs::lookUp(model.pathOf(row)).ok, qPrintable(model.pathOf(row)));
        // Qt removes by names it decoded and cannot remove these.
        QCOMPARE(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), QFile::decodeName(top)}), 0);
    }

    // Rows removed from the list leave the rows after them in order, and
    // come back when their folder is read again; the model stays sound
    // throughout.
    void rowsRemovedComeBackWhenTheirFolderIsReadAgain()
    {
        const QString top = m_dir.filePath(QStringLiteral("removing"));
        makeFolder(top, {{"a.txt", "a"}, {"b.txt", "b"}, {"c/in.txt", "i"}, {"d/e/f.txt", "f"}, {"g.txt", "g"}});
        DirViewList list;
        QVERIFY(scanAndWait(list, top));
        DirTreeModel &model = *list.rows();
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const size_t kept = model.tree().nodes.size();
        QVERIFY(model.removeEntry(rowNamed(list, QStringLiteral("b.txt"))));
        QVERIFY(model.removeEntry(rowNamed(list, QStringLiteral("d")))); // and what it holds
        QVERIFY(!model.removeEntry(0)); // the root stays
        QCOMPARE(rows(list), (QStringList{"removing | 5 ファイル | ", "  a.txt |  | 0 K", "  c | 1 ファイル | ",
                                          "    in.txt |  | 0 K", "  g.txt |  | 0 K"}));
        QCOMPARE(model.parentRow(3), 2);
        QCOMPARE(model.pathOf(3), top + QStringLiteral("/c/in.txt"));
        QCOMPARE(model.pathOf(4), top + QStringLiteral("/g.txt"));

        // Opened again, the folder shows what it holds, its folders closed.
        list.collapse(0);
        QCOMPARE(model.rowCount(), 1);
        list.expand(0);
        QCOMPARE(rows(list), (QStringList{"removing | 5 ファイル | ", "  a.txt |  | 0 K", "  b.txt |  | 0 K",
                                          "  c | 1 ファイル | ", "  d | 1 ファイル | ", "  g.txt |  | 0 K"}));
        list.expand(rowNamed(list, QStringLiteral("d")));
        list.expand(rowNamed(list, QStringLiteral("e")));
        QCOMPARE(model.pathOf(rowNamed(list, QStringLiteral("f.txt"))), top + QStringLiteral("/d/e/f.txt"));
        QCOMPARE(model.tree().nodes.size(), kept);
    }

    // The export lists a folder read again with its new rows.
    void aFolderReadAgainIsExportedAsShown()
    {
        const QString top = m_dir.filePath(QStringLiteral("exported"));
        makeFolder(top, {{"sub/a.txt", "a"}, {"sub/inner/x.txt", "x"}});
        DirViewList list;
        QVERIFY(scanAndWait(list, top));
        const int sub = 1;
        list.collapse(sub);
        writeFile(top + QStringLiteral("/sub/new.txt"), "n");
        list.expand(sub);
        QCOMPARE(newListBytes(list.rows()->shownRowsNow()),
                 toShiftJis(QStringLiteral("\r[ ]はフォルダを意味します。\r\r[exported]\r\r[sub]\ra.txt\rinner\rnew.txt\r")));
    }

    // Reading a folder again lets events through; when one of them makes
    // the list show something else, the read is dropped, not grafted onto
    // what is there now.
    void aFolderReadAgainAfterTheListChangedGoesNowhere()
    {
        DirViewList list;
        QVERIFY(scanAndWait(list, m_top));
        const int sub = rowNamed(list, QStringLiteral("sub"));
        bool cleared = false;
        list.rows()->openAfresh(sub, [&] {
            if (!cleared) {
                cleared = true;
                list.clearRows();
            }
            return true;
        });
        QVERIFY(cleared);
        QCOMPARE(list.model()->rowCount(), 0);
        QVERIFY(scanAndWait(list, m_top));
        QCOMPARE(list.model()->index(0, 0).data().toString(), QStringLiteral("top"));
    }

    // A read stops when asked (the job was reset or replaced, the program
    // quits), and a list that goes away mid-read waits for its reader.
    void aReadStopsWhenAsked()
    {
        const QString top = m_dir.filePath(QStringLiteral("many"));
        for (int i = 0; i < 2000; ++i)
            writeFile(top + QStringLiteral("/d%1/f.txt").arg(i % 50) + QString::number(i), "");
        int asked = 0;
        const FolderTree cut = readTree(top, [&] { return ++asked <= 10; });
        QVERIFY(cut.nodes.size() <= 12);
        QVERIFY(readTree(top, {}).nodes.size() > 2000);

        auto list = std::make_unique<DirViewList>();
        list->scanDir(top);
        QVERIFY(list->isReading());
        list.reset();
    }

    void aLargeFolderIsReadInNameOrderWithEachFolderUnderItsOwnRow()
    {
        // Enough entries for the names to be put in order beside the looks.
        const QString top = m_dir.filePath(QStringLiteral("large"));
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

    // A folder's arrow and the Left and Right keys close and open it, as in
    // any tree; a click on the arrow selects nothing.
    void arrowsAndKeysOpenAndCloseFolders()
    {
        DirViewList list;
        list.resize(400, 600);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QVERIFY(scanAndWait(list, m_top));
        const int sub = rowNamed(list, QStringLiteral("sub"));
        const int shown = list.model()->rowCount();
        const int indentation = list.style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, &list);
        const QRect cell = list.visualRect(list.model()->index(sub, 0));
        const QPoint arrow(cell.left() + indentation + indentation / 2, cell.center().y());

        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, arrow);
        QVERIFY(!list.isExpanded(sub));
        QCOMPARE(list.model()->rowCount(), shown - 4); // c.png, deeper, d.txt, loop
        QVERIFY(list.selectionModel()->selectedIndexes().isEmpty());
        // Opened again, it shows its own rows, its folders closed.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, arrow);
        QVERIFY(list.isExpanded(sub));
        QCOMPARE(list.model()->rowCount(), shown - 1);
        QVERIFY(!list.isExpanded(rowNamed(list, QStringLiteral("deeper"))));
        // A click on the name selects the row and leaves it as it is.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 3 * indentation, cell.center().y()));
        QVERIFY(list.isExpanded(sub));
        QCOMPARE(list.currentIndex().row(), sub);

        list.setCurrentIndex(list.model()->index(sub + 1, 0));
        QCOMPARE(nameAt(list, list.currentIndex().row()), QStringLiteral("c.png"));
        QTest::keyClick(&list, Qt::Key_Left); // a file: to its folder
        QCOMPARE(list.currentIndex().row(), sub);
        QTest::keyClick(&list, Qt::Key_Left); // an open folder: closes
        QVERIFY(!list.isExpanded(sub));
        QCOMPARE(list.currentIndex().row(), sub);
        QTest::keyClick(&list, Qt::Key_Right); // a closed folder: opens
        QVERIFY(list.isExpanded(sub));
        QCOMPARE(list.currentIndex().row(), sub);
        QTest::keyClick(&list, Qt::Key_Right); // an open folder: to its first row
        QCOMPARE(nameAt(list, list.currentIndex().row()), QStringLiteral("c.png"));
        QTest::keyClick(&list, Qt::Key_Right); // a file: stays
        QCOMPARE(nameAt(list, list.currentIndex().row()), QStringLiteral("c.png"));
    }

    void typeToSelect()
    {
        DirViewList list;
        list.resize(400, 600);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QVERIFY(scanAndWait(list, m_top));
        QTest::keyClicks(&list, QStringLiteral("SU"));
        QCOMPARE(list.currentIndex().data().toString(), QStringLiteral("sub"));
        QTest::qWait(600);
        QTest::keyClick(&list, Qt::Key_B);
        QCOMPARE(list.currentIndex().data().toString(), QStringLiteral("b.txt"));
        QTest::qWait(600);
        QTest::keyClick(&list, Qt::Key_Z);
        QVERIFY(list.selectionModel()->selectedIndexes().isEmpty());
        // Only rows on show are found: a closed folder's entries are not.
        QTest::qWait(600);
        QTest::keyClick(&list, Qt::Key_C);
        QCOMPARE(list.currentIndex().data().toString(), QStringLiteral("config"));
        list.collapse(1);
        QTest::qWait(600);
        QTest::keyClick(&list, Qt::Key_C);
        QCOMPARE(list.currentIndex().data().toString(), QStringLiteral("c.png"));

        // Backspace joins the typed text too, so it finds no row to remove.
        int asked = 0;
        list.shouldRemoveItem = [&](const QString &) { return ++asked > 0; };
        QTest::qWait(600);
        QTest::keyClick(&list, Qt::Key_A);
        QCOMPARE(list.currentIndex().data().toString(), QStringLiteral("a.jpg"));
        QTest::keyClick(&list, Qt::Key_Backspace);
        QCOMPARE(asked, 0);
        QCOMPARE(list.rows()->entriesShown(0), 5);
    }
};

QUILLET_TEST_MAIN(TreeTest)
#include "test_tree.moc"
