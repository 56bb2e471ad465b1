// Choosing the rows a run takes, in the window: several rows selected with
// the mouse and the keyboard, rows selected by extension, the "編集" menu's
// limit to the rows selected; rows left out are grey, counted, foretold by
// the preview and left as they are by the run.

#include "TestSupport.h"

#include <QMenu>

using namespace testing;

namespace {

// In the list's order.
const QMap<QString, QByteArray> photosAndVideos = {{"a.jpg", "1"}, {"b.mov", "2"}, {"c.jpg", "3"}, {"d.MOV", "4"}};

} // namespace

class ChoosingRowsWindowTest : public QObject
{
    Q_OBJECT

    FakeDesktop m_desktop;
    App *m_app = nullptr;
    MainWindow *w = nullptr;
    CaseFolders m_folders;

    QAction *chosenOnlyItem() const { return m_app->menuBar().chosenOnlyAction; }

    QStringList chosenNames() const
    {
        QStringList names;
        const SourceListModel *rows = lists(w).sourceRows();
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (rows->isChosen(row))
                names << rows->row(row).name;
        }
        return names;
    }

    QStringList greyNames() const
    {
        QStringList names;
        const SourceListModel *rows = lists(w).sourceRows();
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (rows->index(row, 0).data(Qt::ForegroundRole).value<QColor>() == look::grey)
                names << rows->row(row).name;
        }
        return names;
    }

    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        SourceList *list = lists(w).sourceList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualRect(list->model()->index(row, 0)).center());
    }

private slots:
    void initTestCase()
    {
        w = startForRuns(m_app, m_desktop);
        QVERIFY(w);
    }

    void init()
    {
        beginWindowCase(m_app, m_desktop, m_folders);
    }

    void cleanupTestCase()
    {
        delete m_app;
    }

    // Click, Ctrl+Click, Shift+Click and Ctrl+A choose rows; limited to
    // them, the others turn grey and the counter says how many; a sort
    // keeps the rows chosen; a new listing forgets them and the limit.
    void selectionChoosesTheRows_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("click, ctrl+click") << "ctrl" << QStringList{"a.jpg", "c.jpg"};
        QTest::newRow("click, shift+click") << "shift" << QStringList{"a.jpg", "b.mov", "c.jpg"};
        QTest::newRow("ctrl+a") << "all" << QStringList{"a.jpg", "b.mov", "c.jpg", "d.MOV"};
    }
    void selectionChoosesTheRows()
    {
        QFETCH(QString, gesture);
        QFETCH(QStringList, chosen);
        const QString folder = m_folders.fresh(photosAndVideos);
        takeIn(m_app, m_desktop, folder);
        if (gesture == QStringLiteral("all")) {
            lists(w).sourceList()->setFocus();
            QTest::keyClick(lists(w).sourceList(), Qt::Key_A, Qt::ControlModifier);
        } else {
            click(0);
            click(2, gesture == QStringLiteral("ctrl") ? Qt::ControlModifier : Qt::ShiftModifier);
        }
        QCOMPARE(chosenNames(), chosen);
        QVERIFY(greyNames().isEmpty());
        QCOMPARE(runStatus(w).listedCount()->text(), QStringLiteral("変更前ファイル数：4"));

        chosenOnlyItem()->trigger();
        QVERIFY(chosenOnlyItem()->isChecked());
        QCOMPARE(greyNames().size(), 4 - chosen.size());
        QCOMPARE(runStatus(w).listedCount()->text(),
                 QStringLiteral("変更前ファイル数：4（対象外 %1）").arg(4 - chosen.size()));

        // Sorted by extension, last first: the same rows, in their new places.
        displayBar(w).sortColumnPopup()->setCurrentIndex(1);
        displayBar(w).sortOrderPopup()->setCurrentIndex(1);
        QVERIFY(QTest::qWaitFor([&] { return !lists(w).sourceRows()->isSorting(); }));
        QStringList sorted = chosenNames();
        sorted.sort();
        QCOMPARE(sorted, chosen);
        QCOMPARE(lists(w).sourceList()->selectionModel()->selectedRows().size(), chosen.size());

        takeIn(m_app, m_desktop, folder);
        QVERIFY(chosenNames().isEmpty());
        QVERIFY(!chosenOnlyItem()->isChecked());
        QVERIFY(greyNames().isEmpty());
    }

    // Rows chosen by extension, the run limited to them: the preview and
    // the completion count the rows left out, the run numbers the others
    // from the start and leaves the videos as they were.
    void aRunOnThePhotosAlone()
    {
        const QString folder = m_folders.fresh(photosAndVideos);
        takeIn(m_app, m_desktop, folder);
        m_desktop.typedTexts = {QStringLiteral("JPG, jpeg")};
        m_app->menuBar().chooseByExtensionAction->trigger();
        QCOMPARE(m_desktop.textsAsked.size(), 1);
        QCOMPARE(chosenNames(), (QStringList{"a.jpg", "c.jpg"}));
        chosenOnlyItem()->trigger();
        panel(w).newBaseCheck()->click();
        panel(w).newBaseField()->setText(QStringLiteral("trip"));
        panel(w).startField()->setText(QStringLiteral("1"));

        m_app->menuBar().previewAction->trigger();
        QVERIFY(QTest::qWaitFor([] { return preview().counts()->text().contains(QStringLiteral("対象外：2")); }));
        preview().window()->close();

        m_app->showDialogs = true;
        m_desktop.answers = {true};
        bool lockedWhileRunning = true;
        runPage(w).setBeforeItem([&](RunStep, int) { lockedWhileRunning &= !chosenOnlyItem()->isEnabled(); });
        QVERIFY(runToEnd(w));
        runPage(w).setBeforeItem({});
        QVERIFY(lockedWhileRunning);
        QCOMPARE(listing(folder), (QStringList{"b.mov", "d.MOV", "trip1.jpg", "trip2.jpg"}));
        QCOMPARE(runStatus(w).renamedCount()->text(), QStringLiteral("変更済ファイル数：2"));
        QVERIFY(chosenOnlyItem()->isEnabled());
        const FakeDesktop::Asked done = m_desktop.cautions.constLast();
        QCOMPARE(done.message, QStringLiteral("変更仕分処理が終了しました。"));
        QVERIFY2(done.explanation.contains(QStringLiteral("対象外の項目：2 件")), qPrintable(done.explanation));
    }
};

QUILLET_TEST_MAIN(ChoosingRowsWindowTest)
#include "test_choosing_rows_window.moc"
