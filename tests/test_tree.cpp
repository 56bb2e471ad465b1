// The result tree: what a folder looks like in it, links that lead back,
// expanding again, and type-to-select.

#include "TestSupport.h"

#include "core/platform/FileName.h"
#include "core/platform/FileSystem.h"
#include "core/platform/ShiftJis.h"
#include "core/result/ExportText.h"
#include "gui/models/DirTreeModel.h"
#include "gui/widgets/FolderTreeList.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QProcess>
#include <QSignalSpy>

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
    static QStringList rows(FolderTreeList &list)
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
    static int rowNamed(FolderTreeList &list, const QString &name)
    {
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            if (list.model()->index(row, 0).data().toString() == name)
                return row;
        }
        return -1;
    }

    // Shows `list` on a screen, holding the tree of `path`.
    static bool showOnScreen(FolderTreeList &list, const QString &path)
    {
        list.resize(400, 600);
        list.show();
        return QTest::qWaitForWindowExposed(&list) && showTreeAndWait(list, path);
    }

    static QString nameAt(FolderTreeList &list, int row) { return list.model()->index(row, 0).data().toString(); }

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
        FolderTreeList list;
        list.resize(400, 600);
        QVERIFY(showTreeAndWait(list, m_top + QLatin1Char('/')));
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

    void aFileGivenAsRootIsOnePlainRow()
    {
        FolderTreeList list;
        QVERIFY(showTreeAndWait(list, m_top + QStringLiteral("/a.jpg")));
        QCOMPARE(rows(list), QStringList{"a.jpg |  | "});
        QVERIFY(list.model()->index(0, 0).data(Qt::DecorationRole).isNull());
        // An empty path changes nothing.
        list.showTreeOf(QString());
        QCOMPARE(rows(list), QStringList{"a.jpg |  | "});
    }

    // A read let go of (the list cleared, another read asked for) is never
    // shown, even once it has ended and its tree could have come.
    void aTreeStillBeingReadIsNeverShownAfterTheListWasCleared()
    {
        FolderTreeList list;
        QSignalSpy shown(&list, &FolderTreeList::treeShown);
        list.showTreeOf(m_top);
        QVERIFY(list.isReading());
        list.clearRows();
        QVERIFY(!list.isReading());
        list.waitForReads();
        QCoreApplication::processEvents();
        QCOMPARE(shown.count(), 0);
        QCOMPARE(list.model()->rowCount(), 0);
        // The later of two reads wins.
        list.showTreeOf(m_top + QStringLiteral("/a.jpg"));
        QVERIFY(showTreeAndWait(list, m_top));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(list.model()->index(0, 0).data().toString(), QStringLiteral("top"));
    }

    void aFolderOpenedAgainIsReadAfresh()
    {
        FolderTreeList list;
        QVERIFY(showTreeAndWait(list, m_top));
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
        FolderTreeList list;
        QVERIFY(showTreeAndWait(list, m_top + QLatin1Char('/')));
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

    // Closing and opening a folder again and again keeps as many rows as
    // there are to show.
    void aFolderOpenedAgainLeavesNoRowsBehind()
    {
        const QString top = m_dir.filePath(QStringLiteral("cycles"));
        for (int i = 0; i < 100; ++i)
            writeFile(top + QStringLiteral("/sub/f%1.txt").arg(i), "");
        FolderTreeList list;
        QVERIFY(showTreeAndWait(list, top));
        const FolderTree::Footprint kept = list.rows()->tree().footprint();
        const int sub = 1;
        for (int cycle = 0; cycle < 5; ++cycle) {
            list.collapse(sub);
            list.expand(sub);
        }
        QCOMPARE(list.rows()->entriesShown(sub), 100);
        QCOMPARE(list.model()->rowCount(), 102);
        const FolderTree::Footprint now = list.rows()->tree().footprint();
        QCOMPARE(now.nodeSlots, kept.nodeSlots);
        // What the rereads left behind of the names and rows is packed away.
        QVERIFY(now.nameBytes <= 2 * kept.nameBytes);
        QVERIFY(now.childSlots <= 2 * kept.childSlots);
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

        FolderTreeList list;
        QVERIFY(showTreeAndWait(list, QFile::decodeName(top)));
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
        FolderTreeList list;
        QVERIFY(showTreeAndWait(list, top));
        DirTreeModel &model = *list.rows();
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const int kept = model.tree().nodeLimit();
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
        QCOMPARE(model.tree().nodeLimit(), kept);
    }

    // The export lists a folder read again with its new rows.
    void aFolderReadAgainIsExportedAsShown()
    {
        const QString top = m_dir.filePath(QStringLiteral("exported"));
        makeFolder(top, {{"sub/a.txt", "a"}, {"sub/inner/x.txt", "x"}});
        FolderTreeList list;
        QVERIFY(showTreeAndWait(list, top));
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
        FolderTreeList list;
        QVERIFY(showTreeAndWait(list, m_top));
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
        QVERIFY(showTreeAndWait(list, m_top));
        QCOMPARE(list.model()->index(0, 0).data().toString(), QStringLiteral("top"));
    }

    // A list that goes away mid-read waits for its reader.
    void aListGoneMidReadWaitsForItsReader()
    {
        const QString top = m_dir.filePath(QStringLiteral("many"));
        for (int i = 0; i < 2000; ++i)
            writeFile(top + QStringLiteral("/d%1/f.txt").arg(i % 50) + QString::number(i), "");
        auto list = std::make_unique<FolderTreeList>();
        list->showTreeOf(top);
        QVERIFY(list->isReading());
        list.reset();
    }

    // A folder's arrow and the Left and Right keys close and open it, as in
    // any tree; a click on the arrow selects nothing.
    void arrowsAndKeysOpenAndCloseFolders()
    {
        FolderTreeList list;
        QVERIFY(showOnScreen(list, m_top));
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

    // A flat list drawn as a tree: assistive technology hears each row's
    // depth and, for a folder that opens, whether it is open.
    void rowsTellTheirDepthAndWhetherTheyAreOpen()
    {
        FolderTreeList list;
        QVERIFY(showOnScreen(list, m_top));
        QAccessibleInterface *view = QAccessible::queryAccessibleInterface(&list);
        QVERIFY(view && view->tableInterface());
        const auto heard = [&](const QString &name) {
            QAccessibleInterface *cell = view->tableInterface()->cellAt(rowNamed(list, name), 0);
            return cell ? cell->text(QAccessible::Name) + QStringLiteral(": ") + cell->text(QAccessible::Description)
                        : QString();
        };
        QCOMPARE(heard(QStringLiteral("top")), QStringLiteral("top: レベル 1、展開"));
        QCOMPARE(heard(QStringLiteral("sub")), QStringLiteral("sub: レベル 2、展開"));
        QCOMPARE(heard(QStringLiteral("c.png")), QStringLiteral("c.png: レベル 3"));
        // A link back to the top is shown, never opened.
        QCOMPARE(heard(QStringLiteral("loop")), QStringLiteral("loop: レベル 3"));
        list.collapse(rowNamed(list, QStringLiteral("sub")));
        QCOMPARE(heard(QStringLiteral("sub")), QStringLiteral("sub: レベル 2、折りたたみ"));
    }

    void typeToSelect()
    {
        FolderTreeList list;
        QVERIFY(showOnScreen(list, m_top));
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
