// The source list's display modes and sorting, and the bar between the lists.

#include "TestSupport.h"

#include "gui/app/MenuBar.h"
#include "core/job/FolderIntake.h"
#include "core/job/ListOrder.h"
#include "core/platform/OpenFolder.h"
#include "core/run/RunEngine.h"
#include "gui/models/ResultColumns.h"
#include "gui/models/ResultTableModel.h"
#include "gui/models/SourceColumns.h"
#include "gui/models/SourceListModel.h"
#include "gui/main/MainWindow.h"
#include "gui/widgets/FolderTreeList.h"
#include "gui/widgets/SplitterBar.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

using namespace testing;

class ListsTest : public QObject
{
    Q_OBJECT

    FakeDesktop m_desktop;
    App *m_app = nullptr;
    MainWindow *w = nullptr;
    QTemporaryDir m_dir;

    QStringList names() const { return sourceNames(w); }

    // A run renaming every entry of `rows` (listed from `folder`) to x1,
    // x2..., done to completion.
    static std::unique_ptr<RunEngine> finishedRun(const SourceListModel::Rows &rows, const QString &folder)
    {
        RunSettings s = runSettings().renameTo(QStringLiteral("x")).from(1);
        FileResult opened;
        auto run = std::make_unique<RunEngine>(rows, s, OpenFolder::open(folder, opened));
        while (run->step() != RunStep::Complete)
            run->doItemsFor(std::chrono::hours(1));
        return run;
    }

    void drag(int from, int to)
    {
        QWidget *bar = lists(w).splitterBar();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(from, 100), bar->mapToGlobal(QPointF(from, 100)),
                          Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(bar, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(to, 100), bar->mapToGlobal(QPointF(to, 100)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(bar, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to, 100), bar->mapToGlobal(QPointF(to, 100)),
                            Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(bar, &release);
    }

    // Left and width of the source list, the bar and the result list.
    QList<int> splitter() const
    {
        return {lists(w).sourceList()->x(), lists(w).sourceList()->width(), lists(w).splitterBar()->x(),
                lists(w).resultPane()->x(),  lists(w).resultPane()->width()};
    }

private slots:
    void initTestCase()
    {
        setDesktop(&m_desktop);
        w = startQuillet(m_app);
        QVERIFY(w);
        writeFile(m_dir.filePath(QStringLiteral("a.txt")), QByteArray(2048, 'a'));
        writeFile(m_dir.filePath(QStringLiteral("big.bin")), QByteArray(10000000, 'b'));
        writeFile(m_dir.filePath(QStringLiteral("c.dat")), "ccccc");
        writeFile(m_dir.filePath(QStringLiteral("small.bin")), QByteArray(2048, 's'));
        m_desktop.chosenFolder = m_dir.path();
        m_app->menuBar().openAction->trigger();
        QVERIFY(waitForIntake(w));
        QCOMPARE(names(), (QStringList{"a.txt", "big.bin", "c.dat", "small.bin"}));
    }

    void sortBySizeWhileTheColumnIsHidden()
    {
        QVERIFY(lists(w).sourceList()->isColumnHidden(sourceColumns::SizeKey));
        displayBar(w).sortColumnPopup()->setCurrentIndex(2);
        // Numeric order through the padded key; equal sizes keep their order.
        QCOMPARE(names(), (QStringList{"c.dat", "a.txt", "small.bin", "big.bin"}));
        displayBar(w).sortOrderPopup()->setCurrentIndex(1);
        QCOMPARE(names(), (QStringList{"big.bin", "a.txt", "small.bin", "c.dat"}));
        displayBar(w).sortColumnPopup()->setCurrentIndex(1);
        QCOMPARE(names(), (QStringList{"a.txt", "c.dat", "big.bin", "small.bin"}));
        displayBar(w).sortColumnPopup()->setCurrentIndex(0);
        displayBar(w).sortOrderPopup()->setCurrentIndex(0);
        QCOMPARE(names(), (QStringList{"a.txt", "big.bin", "c.dat", "small.bin"}));
    }

    void sortingIgnoresCaseAndIsStable()
    {
        SourceListModel model;
        // Rows told apart by their sizes, as the names are equal.
        std::vector<SourceRow> rows(4);
        const char *names[4] = {"b", "B", "a", "b"};
        for (int i = 0; i < 4; ++i) {
            rows[i].name = QString::fromLatin1(names[i]);
            rows[i].size = i + 1;
        }
        placeRows(rows);
        model.setRows(rows);
        model.sortBy(SortKey::Name, false);
        QList<qint64> order;
        for (int i = 0; i < 4; ++i)
            order << model.row(i).size;
        QCOMPARE(order, (QList<qint64>{3, 1, 2, 4}));

        // Forty rows over three extensions, in either direction: rows of
        // one extension keep the list's order (a sort that is not stable
        // scrambles a table this size).
        const QStringList extensions{"jpg", "PNG", "gif", "Jpg", "png"};
        std::vector<SourceRow> many(40);
        for (int i = 0; i < 40; ++i) {
            many[size_t(i)].name = QStringLiteral("r%1.").arg(i, 2, 10, QLatin1Char('0'))
                + extensions[(i * 7 + i / 3) % extensions.size()];
        }
        placeRows(many);
        for (bool descending : {false, true}) {
            model.setRows(many);
            model.sortBy(SortKey::Extension, descending);
            for (int i = 1; i < 40; ++i) {
                const SourceRow &a = model.row(i - 1);
                const SourceRow &b = model.row(i);
                const int byKey = a.extension().compare(b.extension(), Qt::CaseInsensitive);
                QVERIFY(descending ? byKey >= 0 : byKey <= 0);
                if (byKey == 0)
                    QVERIFY2(a.name < b.name, qPrintable(a.name + b.name));
            }
        }
    }

    // A table too large to sort at once is sorted on a worker: the list
    // keeps its rows until the sorted ones take their place, with the same
    // result; rows set meanwhile replace the sort.
    void aLargeTableIsSortedOnAWorker()
    {
        std::vector<SourceRow> rows(250000);
        for (size_t i = 0; i < rows.size(); ++i) {
            rows[i].name = (i % 2 ? QStringLiteral("N%1") : QStringLiteral("n%1")).arg(i % 997, 3, 10, QLatin1Char('0'));
            rows[i].size = static_cast<qint64>(i);
        }
        placeRows(rows);
        SourceListModel model;
        QSignalSpy sorted(&model, &SourceListModel::sorted);
        model.setRows(rows);
        model.sortBy(SortKey::Name, true);
        QVERIFY(model.isSorting());
        QCOMPARE(model.row(0).size, qint64(0));
        QTRY_VERIFY(!model.isSorting());
        QCOMPARE(sorted.size(), 1);
        const auto before = sorted.at(0).at(0).value<std::vector<int>>();
        QCOMPARE(before.size(), rows.size());
        for (int i = 1; i < model.rowCount(); ++i) {
            const SourceRow &a = model.row(i - 1);
            const SourceRow &b = model.row(i);
            const int byName = a.name.compare(b.name, Qt::CaseInsensitive);
            QVERIFY(byName > 0 || (byName == 0 && a.size < b.size));
            QCOMPARE(qint64(before[static_cast<size_t>(i)]), b.size);
        }

        model.sortBy(SortKey::Size, false);
        QVERIFY(model.isSorting());
        model.setRows({rows[0]});
        QVERIFY(!model.isSorting());
        QTest::qWait(50);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(sorted.size(), 1);
    }

    void aClickOnAHeadingDoesNotSort()
    {
        displayBar(w).sortOrderPopup()->setCurrentIndex(1);
        const QStringList before = names();
        QHeaderView *header = lists(w).sourceList()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(20, header->height() / 2));
        QCOMPARE(names(), before);
        displayBar(w).sortOrderPopup()->setCurrentIndex(0);
    }

    void displayModes()
    {
        struct Mode
        {
            int index;
            int shown; // the one extra column, or -1
        };
        for (const Mode &m : {Mode{1, 1}, Mode{3, 3}, Mode{2, 5}, Mode{0, -1}}) {
            displayBar(w).displayPopup()->setCurrentIndex(m.index);
            QVERIFY(!lists(w).sourceList()->isColumnHidden(0));
            for (int c = 1; c < 6; ++c)
                QCOMPARE(lists(w).sourceList()->isColumnHidden(c), c != m.shown);
            if (m.shown > 0) {
                QCOMPARE(lists(w).sourceList()->columnWidth(m.shown), 100);
                QCOMPARE(lists(w).sourceList()->columnWidth(0) + 100, lists(w).sourceList()->viewport()->width());
            }
        }
        // Changing the display mode does not sort.
        QCOMPARE(names(), (QStringList{"a.txt", "big.bin", "c.dat", "small.bin"}));
    }

    void splitterDrag()
    {
        QCOMPARE(splitter(), (QList<int>{20, 349, 368, 379, 349}));
        drag(5, 105);
        QCOMPARE(splitter(), (QList<int>{20, 449, 468, 479, 249}));
        // Beyond the left limit nothing moves; at the limit the list is 0 wide.
        drag(5, 5 - 500);
        QCOMPARE(splitter(), (QList<int>{20, 449, 468, 479, 249}));
        drag(5, 5 - 449);
        QCOMPARE(splitter(), (QList<int>{20, 0, 19, 30, 698}));
        // Right limit: the bar's left stays below the pair's right edge - 10.
        drag(0, 717 - 19);
        QCOMPARE(splitter(), (QList<int>{20, 698, 717, 728, 0}));
        drag(0, 1);
        QCOMPARE(splitter(), (QList<int>{20, 698, 717, 728, 0}));
        drag(0, 368 - 717);
        QCOMPARE(splitter(), (QList<int>{20, 349, 368, 379, 349}));
        // A vertical move changes nothing.
        drag(5, 5);
        QCOMPARE(splitter(), (QList<int>{20, 349, 368, 379, 349}));
    }

    // Every visible divider of the result list can be dragged; the name
    // column still takes the width the others leave, and follows the list's
    // width with the user's change kept.
    void theResultColumnsCanBeDragged()
    {
        QHeaderView *header = lists(w).resultList()->horizontalHeader();
        const auto viewportWidth = [this] { return lists(w).resultList()->viewport()->width(); };
        // The name and the file count show; the columns between are hidden.
        for (QHeaderView *list : {header, lists(w).resultTable()->horizontalHeader()})
            for (int c = 0; c < resultColumns::Count; ++c)
                QCOMPARE(list->isSectionHidden(c), c != resultColumns::Name && c != resultColumns::FileCount);
        QCOMPARE(header->sectionSize(5), 100);
        QCOMPARE(header->sectionSize(0) + 100, viewportWidth());

        const int divider = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
        const int y = header->height() / 2;
        const auto mouse = [header, y](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, QPointF(x, y), header->viewport()->mapToGlobal(QPointF(x, y)), button, held, {});
            QApplication::sendEvent(header->viewport(), &event);
        };
        mouse(QEvent::MouseMove, divider, Qt::NoButton, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, divider, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, divider - 60, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, divider - 60, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(header->sectionSize(0) + 60 + 100, viewportWidth());
        QCOMPARE(header->sectionSize(5), 100);

        drag(5, 105);
        QCOMPARE(header->sectionSize(0) + 60 + 100, viewportWidth());
        drag(5, -95);
        QCOMPARE(header->sectionSize(0) + 60 + 100, viewportWidth());

        // A run's table takes the tree's place with the widths the user
        // gave, in its own room (a scroll bar takes some), and gives them
        // back to the tree.
        const QString folder = m_dir.filePath(QStringLiteral("dragged-columns"));
        QMap<QString, QByteArray> files;
        for (int i = 0; i < 80; ++i)
            files.insert(QStringLiteral("%1.txt").arg(i), "x");
        makeFolder(folder, files);
        SourceListModel list;
        list.setRows(takeInFolder(folder).rows);
        const std::shared_ptr<const SourceListModel::Rows> rows = list.sharedRows();
        const std::unique_ptr<RunEngine> run = finishedRun(*rows, folder);
        QHeaderView *tableHeader = lists(w).resultTable()->horizontalHeader();
        const auto tableWidth = [this] { return lists(w).resultTable()->viewport()->width(); };
        lists(w).resultPane()->showRunTable(run->sharedResults(), rows);
        QTRY_VERIFY(lists(w).resultTable()->verticalScrollBar()->isVisible());
        QCOMPARE(tableHeader->sectionSize(0) + 60 + 100, tableWidth());
        QCOMPARE(tableHeader->sectionSize(5), 100);
        lists(w).resultPane()->clearRows();
        QTRY_COMPARE(header->sectionSize(0) + 60 + 100, viewportWidth());
        QCOMPARE(header->sectionSize(5), 100);

        // The table lets its rows' records go with the run; shown again, it
        // looks as it did.
        QTableView *table = lists(w).resultTable();
        lists(w).resultPane()->showRunTable(run->sharedResults(), rows);
        QCOMPARE(table->model()->rowCount(), 80);
        QCOMPARE(table->rowHeight(79), 18);
        QVERIFY(!table->verticalHeader()->isVisible());
        QCOMPARE(table->columnViewportPosition(0), 0);
        lists(w).resultPane()->clearRows();
    }

    // The result list's focus goes with the view on show, as it stayed on
    // one list when the rows changed: no row becomes current by it.
    void theFocusGoesAlongWithNoRowMadeCurrent()
    {
        const QString folder = m_dir.filePath(QStringLiteral("focus-along"));
        makeFolder(folder, {{"a.jpg", "a"}, {"b.jpg", "b"}});
        SourceListModel list;
        list.setRows(takeInFolder(folder).rows);
        const std::shared_ptr<const SourceListModel::Rows> rows = list.sharedRows();
        const std::unique_ptr<RunEngine> run = finishedRun(*rows, folder);
        lists(w).resultList()->setFocus(Qt::TabFocusReason);
        lists(w).resultPane()->showRunTable(run->sharedResults(), rows);
        QCOMPARE(QApplication::focusWidget(), lists(w).resultTable());
        QVERIFY(!lists(w).resultTable()->currentIndex().isValid());
        lists(w).resultPane()->focusFirstRow();
        QCOMPARE(lists(w).resultTable()->currentIndex().row(), 0);
        QVERIFY(showTreeAndWait(*lists(w).resultList(), folder));
        QCOMPARE(QApplication::focusWidget(), lists(w).resultList());
        QVERIFY(!lists(w).resultList()->currentIndex().isValid());
        lists(w).resultPane()->clearRows();
    }

    // A row marked for deletion keeps its red text when it is selected.
    void aSelectedRowMarkedForDeletionStaysRed()
    {
        lists(w).sourceRows()->markDeleted({0});
        const QModelIndex first = lists(w).sourceRows()->index(0, 0);
        lists(w).sourceList()->setCurrentIndex(first);
        QVERIFY(lists(w).sourceList()->selectionModel()->isSelected(first));
        const QRect row = lists(w).sourceList()->visualRect(first);
        const QImage image = lists(w).sourceList()->viewport()->grab(row).toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        QVERIFY(red > 10);
    }

    // Dates sort as dates in every locale, also where their text does not
    // (en_US writes 1/10/24, C 10 Jan 2024); equal days keep the list's order.
    // CTest runs this case again under those locales.
    void sortsByDateInDateOrder()
    {
        QTemporaryDir dir;
        const QList<QPair<QString, QDate>> made = {
            {"a.jpg", QDate(2024, 1, 10)}, {"b.jpg", QDate(2024, 1, 2)}, {"c.jpg", QDate(2024, 11, 20)},
            {"d.jpg", QDate(2023, 12, 5)}, {"e.jpg", QDate(2025, 2, 1)},  {"f.jpg", QDate(2024, 1, 2)},
        };
        for (const auto &[name, day] : made) {
            writeFile(dir.filePath(name), "jpeg");
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime(day, QTime(12, 0)), QFileDevice::FileModificationTime));
        }
        m_desktop.chosenFolder = dir.path();
        m_app->menuBar().openAction->trigger();
        QVERIFY(waitForIntake(w));
        displayBar(w).sortColumnPopup()->setCurrentIndex(3);
        displayBar(w).sortOrderPopup()->setCurrentIndex(0);
        QCOMPARE(names(), (QStringList{"d.jpg", "b.jpg", "f.jpg", "a.jpg", "c.jpg", "e.jpg"}));
        displayBar(w).sortOrderPopup()->setCurrentIndex(1);
        QCOMPARE(names(), (QStringList{"e.jpg", "c.jpg", "a.jpg", "b.jpg", "f.jpg", "d.jpg"}));
        // The column still shows the locale's text.
        QCOMPARE(lists(w).sourceRows()->row(0).createdText(),
                 QLocale::system().toString(QDate(2025, 2, 1), QLocale::ShortFormat));
    }

    // Both flat lists behave as lists, as the tree view they stand for: the
    // focus comes in with the first row current, the keys move between rows
    // and keep the column, and at the end of the list its rows still start
    // at its top, also once the list is laid out again.
    void theFlatListsMoveByRows()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 100; ++i)
            writeFile(dir.filePath(QStringLiteral("%1.txt").arg(i, 3, 10, QLatin1Char('0'))), "x");
        m_desktop.chosenFolder = dir.path();
        m_app->menuBar().openAction->trigger();
        QVERIFY(waitForIntake(w));
        // A second column on show, for End to keep out of.
        displayBar(w).displayPopup()->setCurrentIndex(1);
        SourceListModel listed;
        listed.setRows(takeInFolder(dir.path()).rows);
        const std::shared_ptr<const SourceListModel::Rows> rows = listed.sharedRows();
        const std::unique_ptr<RunEngine> run = finishedRun(*rows, dir.path());
        lists(w).resultPane()->showRunTable(run->sharedResults(), rows);

        for (QTableView *list : std::initializer_list<QTableView *>{lists(w).sourceList(), lists(w).resultTable()}) {
            QCOMPARE(list->rowHeight(0), list->sizeHintForIndex(list->model()->index(0, 0)).height());
            lists(w).splitterBar()->setFocus(Qt::TabFocusReason);
            list->setFocus(Qt::TabFocusReason);
            QCOMPARE(list->currentIndex(), list->model()->index(0, 0));
            const struct
            {
                Qt::Key key;
                int row;
            } moves[] = {{Qt::Key_Down, 1}, {Qt::Key_Right, 1}, {Qt::Key_Left, 1}, {Qt::Key_End, 99},
                         {Qt::Key_Up, 98},  {Qt::Key_Home, 0},  {Qt::Key_PageDown, -1}, {Qt::Key_End, 99}};
            for (const auto &move : moves) {
                QTest::keyClick(list, move.key);
                if (move.row >= 0)
                    QCOMPARE(list->currentIndex().row(), move.row);
                QCOMPARE(list->currentIndex().column(), 0);
                QVERIFY(list->selectionModel()->isRowSelected(list->currentIndex().row(), {}));
            }
            QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
            for (int taller : {0, 7}) {
                list->resize(list->width(), list->height() + taller);
                QTRY_COMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
                const int top = list->rowAt(0);
                QCOMPARE(list->rowViewportPosition(top), 0);
                QVERIFY(list->rowViewportPosition(99) + list->rowHeight(99) <= list->viewport()->height());
            }
            list->resize(list->width(), list->height() - 7);
        }
        // Typing picks the first row from the top whose name begins with
        // what was typed, whatever its case, as in the tree.
        QTableView *table = lists(w).resultTable();
        for (const QChar c : QStringLiteral("X5")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(table, &press);
        }
        QCOMPARE(table->currentIndex().data().toString(), QStringLiteral("x5.txt"));
        QVERIFY(table->selectionModel()->isRowSelected(table->currentIndex().row(), {}));
        lists(w).resultPane()->clearRows();
        displayBar(w).displayPopup()->setCurrentIndex(0);
    }

    // A run's result table reads the rows the run was given: sorted once the
    // run is over, the list puts its rows in a table of its own, and every
    // result row keeps its own entry's old name, extension and size.
    void resultsKeepTheirRowsWhenTheListIsSorted()
    {
        const QString folder = m_dir.filePath(QStringLiteral("sorted-after-run"));
        makeFolder(folder, {{"a.jpg", "a"}, {"B.png", "bb"}, {"c.txt", "ccc"}});
        SourceListModel list;
        list.setRows(takeInFolder(folder, NameComparison::Plain).rows);
        const std::shared_ptr<const SourceListModel::Rows> rows = list.sharedRows();
        const std::unique_ptr<RunEngine> run = finishedRun(*rows, folder);
        ResultTableModel results;
        results.showResults(run->sharedResults(), rows);
        const auto table = [&results] {
            QStringList cells;
            for (int r = 0; r < results.rowCount(); ++r)
                for (int column : {resultColumns::Name, resultColumns::Extension, resultColumns::SizeKey, resultColumns::OldName})
                    cells << results.index(r, column).data().toString();
            return cells;
        };
        const QStringList before = table();
        QCOMPARE(before.size(), 12);
        QCOMPARE(before.mid(0, 4), (QStringList{"x1.png", "png", "000000000002", "B.png"}));
        list.sortBy(SortKey::Size, true);
        QCOMPARE(list.row(0).name, QStringLiteral("c.txt"));
        QCOMPARE(table(), before);
    }

    // The texts of a row's columns, shown or hidden, as the source list
    // and a run's result table give them.
    void columnTexts_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("sourceColumn");
        QTest::addColumn<int>("resultColumn");
        QTest::addColumn<QString>("text");
        const int none = -1;
        QTest::newRow("name") << qint64(1234567) << int(sourceColumns::Name) << none << "archive.tar.gz";
        QTest::newRow("new name") << qint64(1234567) << none << int(resultColumns::Name) << "x1.tar.gz";
        QTest::newRow("old name") << qint64(1234567) << none << int(resultColumns::OldName) << "archive.tar.gz";
        for (const int column : {int(sourceColumns::Extension), int(resultColumns::Extension)})
            QTest::addRow("extension %d", column) << qint64(1234567) << column << column << "tar";
        QTest::newRow("size key") << qint64(1234567) << int(sourceColumns::SizeKey) << int(resultColumns::SizeKey)
                                  << "000001234567";
        QTest::newRow("size") << qint64(1234567) << int(sourceColumns::Size) << none << "1,234,567 byte";
        QTest::newRow("no size") << qint64(0) << int(sourceColumns::Size) << none << " byte";
        QTest::newRow("deletion mark, left to the list") << qint64(1) << int(sourceColumns::DeleteMark) << none << "";
        QTest::newRow("file count, the tree's alone") << qint64(1) << none << int(resultColumns::FileCount) << "";
    }
    void columnTexts()
    {
        QFETCH(qint64, size);
        QFETCH(int, sourceColumn);
        QFETCH(int, resultColumn);
        QFETCH(QString, text);
        SourceRow row;
        row.name = QStringLiteral("archive.tar.gz");
        row.size = size;
        row.createdDay = dayOfRow(2461387);
        if (sourceColumn >= 0)
            QCOMPARE(sourceColumns::text(row, sourceColumn), text);
        if (resultColumn >= 0)
            QCOMPARE(resultColumns::runText(resultColumn, u"x1.tar.gz", row), text);
        // Both lists write a date as intake does.
        QCOMPARE(sourceColumns::text(row, sourceColumns::Created), row.createdText());
        QCOMPARE(resultColumns::runText(resultColumns::Created, u"x1.tar.gz", row), row.createdText());
    }
};

QUILLET_TEST_MAIN(ListsTest)
#include "test_lists.moc"
