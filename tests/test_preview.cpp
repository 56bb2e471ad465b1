// The preview of a run: its menu item follows the run command, its window
// lists every entry as the run would leave it, marks what would fail in
// red with the reason, counts, and follows the settings while open.

#include "TestSupport.h"

#include <QMenu>
#include <QScreen>

using namespace testing;

class PreviewTest : public QObject
{
    Q_OBJECT

    FakeDesktop m_desktop;
    App *m_app = nullptr;
    MainWindow *w = nullptr;
    CaseFolders m_folders;

    QAction *previewItem() const { return m_app->menuBar().previewAction; }

private slots:
    void initTestCase()
    {
        w = startForRuns(m_app, m_desktop);
        QVERIFY(w);
    }

    void init()
    {
        w->resetJob();
        if (QWidget *window = PreviewPage::findWindow())
            window->hide();
    }

    // "プレビュー" follows "変更仕分処理" in the File menu, and is enabled
    // exactly when the run command is.
    void theMenuItemFollowsTheRunCommand()
    {
        const QList<QAction *> items = m_app->menuBar().fileMenu->actions();
        QCOMPARE(items.indexOf(previewItem()), items.indexOf(m_app->menuBar().runAction) + 1);
        QVERIFY(!previewItem()->isEnabled());
        takeIn(m_app, m_desktop, m_folders.fresh({{"a.jpg", ""}}));
        QVERIFY(m_app->menuBar().runAction->isEnabled());
        QVERIFY(previewItem()->isEnabled());
        w->resetJob();
        QVERIFY(!previewItem()->isEnabled());
    }

    // Every entry in run order; a chain of renames is fine, not a problem.
    void theWindowListsTheWholeRun()
    {
        takeIn(m_app, m_desktop, m_folders.fresh({{"p0.jpg", ""}, {"p1.jpg", ""}, {"p2.jpg", ""}, {"x.txt", ""}}));
        panel(w).newBaseCheck()->click();
        panel(w).newBaseField()->setText(QStringLiteral("p"));
        panel(w).startField()->setText(QStringLiteral("1"));
        panel(w).deleteCheck()->click();
        panel(w).deleteTextField()->setText(QStringLiteral("x"));
        previewItem()->trigger();

        const PreviewPage page = preview();
        QVERIFY(QTest::qWaitForWindowExposed(page.window()));
        QCOMPARE(page.window()->windowTitle(), QStringLiteral("プレビュー"));
        QTRY_COMPARE(page.counts()->text(), QStringLiteral("名前の変更：3　移動：0　削除：1　フォルダ：0　問題：0"));
        QCOMPARE(page.rowCount(), 4);
        QCOMPARE(page.row(0), QStringLiteral("p0.jpg|p1.jpg||名前を変更|"));
        QCOMPARE(page.row(2), QStringLiteral("p2.jpg|p3.jpg||名前を変更|"));
        QCOMPARE(page.row(3), QStringLiteral("x.txt|||削除（ゴミ箱へ）|"));
        for (int row = 0; row < page.rowCount(); ++row)
            QVERIFY(!page.isRed(row));
    }

    // While it is open it follows the settings: rows that would fail turn
    // red with their reason, and the counts change.
    void theWindowFollowsTheSettings()
    {
        takeIn(m_app, m_desktop, m_folders.fresh({{"a.jpg", ""}, {"a.png", ""}, {"b.jpg", ""}}));
        previewItem()->trigger();
        const PreviewPage page = preview();
        QTRY_COMPARE(page.counts()->text(), QStringLiteral("名前の変更：0　移動：0　削除：0　フォルダ：0　問題：0"));

        panel(w).newExtensionCheck()->click();
        panel(w).extensionField()->setText(QStringLiteral("txt"));
        QTRY_COMPARE(page.counts()->text(), QStringLiteral("名前の変更：2　移動：0　削除：0　フォルダ：0　問題：1"));
        QCOMPARE(page.row(1), QStringLiteral("a.png|a.png||変更なし|「a.txt」はこの処理の別の項目「a.jpg」と重なります"));
        QVERIFY(page.isRed(1));
        QVERIFY(!page.isRed(0));

        panel(w).makeFoldersCheck()->click();
        panel(w).groupingPopup()->setCurrentIndex(1); // a folder per extension
        QTRY_COMPARE(page.counts()->text(), QStringLiteral("名前の変更：2　移動：3　削除：0　フォルダ：2　問題：1"));
        QCOMPARE(page.row(0), QStringLiteral("a.jpg|a.txt|jpg|名前を変更して移動|"));
    }

    // Clicking the sample name opens it too, but only when a run could
    // start.
    void theSampleNameOpensIt()
    {
        QTest::mouseClick(panel(w).preview(), Qt::LeftButton);
        QVERIFY(!PreviewPage::findWindow() || !PreviewPage::findWindow()->isVisible());
        takeIn(m_app, m_desktop, m_folders.fresh({{"a.jpg", ""}}));
        QTest::mouseClick(panel(w).preview(), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(preview().window()));
        QTRY_COMPARE(preview().rowCount(), 1);
    }

    // It opens centred on the main window, within the screen, and closes
    // with Escape or Ctrl+W wherever its focus is.
    void opensOverTheMainWindowAndClosesWithKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
    }

    void opensOverTheMainWindowAndClosesWithKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        takeIn(m_app, m_desktop, m_folders.fresh({{"a.jpg", ""}}));
        previewItem()->trigger();
        const PreviewPage page;
        QVERIFY(QTest::qWaitForWindowExposed(page.window()));
        const QPoint offCentre = page.window()->frameGeometry().center() - w->frameGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
        QVERIFY(w->screen()->availableGeometry().contains(page.window()->frameGeometry()));
        page.rows()->setFocus();
        QTest::keyClick(page.rows(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(!page.window()->isVisible());
    }

    // A run carries the plan out: the window closes as it starts, and never
    // shows the plan as still to come. Opened again once the folder is
    // taken in again, it shows the folder as it is now.
    void aRunClosesIt()
    {
        const QString folder = m_folders.fresh({{"a.jpg", ""}, {"b.jpg", ""}});
        takeIn(m_app, m_desktop, folder);
        panel(w).newExtensionCheck()->click();
        panel(w).extensionField()->setText(QStringLiteral("png"));
        previewItem()->trigger();
        const PreviewPage page;
        QTRY_COMPARE(page.counts()->text(), QStringLiteral("名前の変更：2　移動：0　削除：0　フォルダ：0　問題：0"));
        QVERIFY(runToEnd(w));
        QVERIFY(!page.window()->isVisible());
        QCOMPARE(listing(folder), (QStringList{"a.png", "b.png"}));

        takeIn(m_app, m_desktop, folder);
        panel(w).newExtensionCheck()->setChecked(false);
        previewItem()->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(page.window()));
        QTRY_COMPARE(page.counts()->text(), QStringLiteral("名前の変更：0　移動：0　削除：0　フォルダ：0　問題：0"));
        QCOMPARE(page.row(0), QStringLiteral("a.png|a.png||変更なし|"));
    }

    void cleanupTestCase()
    {
        delete m_app;
    }
};

QUILLET_TEST_MAIN(PreviewTest)
#include "test_preview.moc"
