// The result tree: what a folder looks like in it, links that lead back,
// expanding again, and type-to-select.

#include "TestSupport.h"

#include "views/DirTreeModel.h"
#include "views/DirViewList.h"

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
        for (QModelIndex i = list.model()->index(0, 0); i.isValid(); i = list.indexBelow(i)) {
            int depth = 0;
            for (QModelIndex p = i.parent(); p.isValid(); p = p.parent())
                ++depth;
            out << QString(depth * 2, QLatin1Char(' ')) + i.data().toString() + QStringLiteral(" | ")
                    + i.siblingAtColumn(5).data().toString() + QStringLiteral(" | ")
                    + i.siblingAtColumn(1).data().toString();
        }
        return out;
    }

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
        const QModelIndex empty = list.model()->index(0, 0).model()->index(3, 0, list.model()->index(0, 0));
        QCOMPARE(empty.data().toString(), QStringLiteral("empty"));
        list.collapse(empty);
        writeFile(m_top + QStringLiteral("/empty/new.txt"), "n");
        list.expand(empty);
        QCOMPARE(list.model()->rowCount(empty), 1);
        QCOMPARE(list.model()->index(0, 0, empty).data().toString(), QStringLiteral("new.txt"));
        QFile::remove(m_top + QStringLiteral("/empty/new.txt"));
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

        // Backspace joins the typed text too, so it finds no row to remove.
        int asked = 0;
        list.shouldRemoveItem = [&](const QString &) { return ++asked > 0; };
        QTest::qWait(600);
        QTest::keyClick(&list, Qt::Key_A);
        QCOMPARE(list.currentIndex().data().toString(), QStringLiteral("a.jpg"));
        QTest::keyClick(&list, Qt::Key_Backspace);
        QCOMPARE(asked, 0);
        QCOMPARE(list.model()->rowCount(list.model()->index(0, 0)), 5);
    }
};

QUILLET_TEST_MAIN(TreeTest)
#include "test_tree.moc"
