// Writing the name lists to the Desktop, byte for byte.

#include "TestSupport.h"

#include "gui/app/MenuBar.h"
#include "core/platform/ShiftJis.h"
#include "core/result/ExportText.h"
#include "gui/dialogs/ExportWindow.h"
#include "gui/models/ResultTableModel.h"
#include "gui/widgets/FolderTreeList.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>

#include <memory>

using namespace testing;

class ExportTest : public QObject
{
    Q_OBJECT

    FakeDesktop m_desktop;
    App *m_app = nullptr;
    MainWindow *w = nullptr;
    CaseFolders m_folders;

    QString desktopFolder() const { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }
    QString oldList() const { return desktopFolder() + QStringLiteral("/ファイルリスト(旧).text"); }
    QString newList() const { return desktopFolder() + QStringLiteral("/ファイルリスト(新).text"); }

    ExportWindow *openExport()
    {
        m_app->menuBar().exportAction->trigger();
        return m_app->exportWindow();
    }

    void takeIn(const QString &folder) { testing::takeIn(m_app, m_desktop, folder); }

    // Clicks "書き出し" and waits until the list is written or the caution
    // that it could not be is shown.
    static void clickWrite(ExportWindow *e)
    {
        QSignalSpy written(e, &ExportWindow::listWritten);
        QTest::mouseClick(e->buttons[1], Qt::LeftButton);
        QVERIFY(!e->isVisible());
        QVERIFY(written.wait());
    }

    // Writes the chosen list with "書き出し".
    void write(bool newNames)
    {
        ExportWindow *e = openExport();
        QVERIFY(e->isVisible());
        if (newNames)
            e->listRadios[1]->click();
        clickWrite(e);
    }

private slots:
    void initTestCase()
    {
        w = startForRuns(m_app, m_desktop);
        QVERIFY(w);
    }

    void bothListsEmptyWriteAnEmptyOldList()
    {
        QVERIFY(!QFileInfo::exists(desktopFolder())); // made when missing
        QVERIFY(!m_app->menuBar().exportAction->isEnabled());
        const QString dots = m_folders.filePath(QStringLiteral("dots"));
        makeFolder(dots, {{".DS_Store", "x"}});
        takeIn(dots);
        ExportWindow *e = openExport();
        QVERIFY(e->isVisible());
        QVERIFY(e->listRadios[0]->isChecked());
        QVERIFY(!e->listRadios[0]->isEnabled());
        QVERIFY(!e->listRadios[1]->isEnabled());
        clickWrite(e);
        QCOMPARE(readFile(oldList()), QByteArray());
        QVERIFY(QFileInfo::exists(oldList()));
    }

    void oldListInTheOrderShown()
    {
        const QString folder = m_folders.filePath(QStringLiteral("old"));
        makeFolder(folder, {{"a.txt", ""}, {"b.jpg", ""}});
        takeIn(folder);
        displayBar(w).sortOrderPopup()->setCurrentIndex(1);
        write(false);
        QCOMPARE(readFile(oldList()), QByteArray("b.jpg\ra.txt\r"));
        // The status names the file written, its whole path on pointing.
        QCOMPARE(runStatus(w).statusLabel()->text(), QStringLiteral("ステータス：ファイルリスト(旧).text に書き出しました"));
        QCOMPARE(runStatus(w).statusLabel()->toolTip(), oldList());
        // "キャンセル" writes nothing.
        QFile::remove(oldList());
        QTest::mouseClick(openExport()->buttons[0], Qt::LeftButton);
        QVERIFY(!QFileInfo::exists(oldList()));
        QVERIFY(!m_app->exportWindow()->isVisible());
    }

    void newListOfTheTreeInShiftJis()
    {
        const QString folder = m_folders.filePath(QStringLiteral("Photos"));
        makeFolder(folder, {{"x.jpg", ""}, {"2010/y.jpg", ""}});
        takeIn(folder);
        QVERIFY(runToEnd(w));
        write(true);
        const QByteArray header = QByteArray::fromHex("0d5b205d82cd83748348838b835f82f088d396a182b582dc82b781420d");
        QCOMPARE(readFile(newList()), header + QByteArray("\r[Photos]\r\r[2010]\ry.jpg\rx.jpg\r"));

        // A folder the user closed is a plain line without its entries.
        lists(w).resultList()->collapse(1);
        write(true);
        QCOMPARE(readFile(newList()), header + QByteArray("\r[Photos]\r2010\rx.jpg\r"));
    }

    void charactersShiftJisLacksBecomeQuestionMarks()
    {
        QCOMPARE(toShiftJis(QStringLiteral("〜（）")), QByteArray::fromHex("81608169816a"));
        QCOMPARE(toShiftJis(QStringLiteral("a한b😀.txt")), QByteArray("a?b?.txt"));
        const QString folder = m_folders.filePath(QStringLiteral("mixed"));
        makeFolder(folder, {{"한.txt", ""}});
        takeIn(folder);
        QVERIFY(runToEnd(w));
        write(true);
        QVERIFY(readFile(newList()).endsWith("\r[mixed]\r?.txt\r"));
    }

    // Long lists are made and encoded a part at a time: the bytes are those
    // of the whole text, whatever falls at the joins.
    void longListsAreTheBytesOfTheirWholeText()
    {
        const int count = 20000;
        const auto nameAt = [](qsizetype row) { return QStringLiteral("写真%1😀한.jpg").arg(row); };
        QString oldText;
        QString newText = QStringLiteral("\r[ ]はフォルダを意味します。\r");
        for (int row = 0; row < count; ++row) {
            oldText += nameAt(row) + QLatin1Char('\r');
            newText += row % 7 == 0 ? QStringLiteral("\r[") + nameAt(row) + QStringLiteral("]\r") : nameAt(row) + QLatin1Char('\r');
        }
        QCOMPARE(oldListBytes(count, nameAt), oldText.toUtf8());
        QCOMPARE(newListBytes({count, [&](qsizetype row) { return ShownRow{nameAt(row), row % 7 == 0}; }}),
                 toShiftJis(newText));
    }

    // The new list of a run's table, taken when "書き出し" is clicked, is
    // written on the export's thread while the window goes on: the tree
    // takes the table's place meanwhile (the run lets its table go), or the
    // next run takes the run's. The rows taken are the export's own.
    void theRunsTableTakenOutlivesTheTable()
    {
        const QString folder = m_folders.filePath(QStringLiteral("taken"));
        makeFolder(folder, {{"a.jpg", ""}, {"b.png", ""}});
        auto sources = std::make_shared<const std::vector<SourceRow>>(takeInFolder(folder).rows);
        RunSettings s = runSettings().renameTo(QStringLiteral("写真")).from(1);
        auto run = std::make_unique<RunEngine>(*sources, s, openedFolder(folder));
        runToCompletion(*run);
        ResultTableModel table;
        table.showResults(run->sharedResults(), sources);
        const ShownRows rows = table.shownRowsNow();
        run->releaseResults();
        const QByteArray header = toShiftJis(QStringLiteral("\r[ ]はフォルダを意味します。\r"));
        const QByteArray written = header + toShiftJis(QStringLiteral("写真1.jpg\r写真2.png\r"));
        QCOMPARE(newListBytes(rows), written);
        table.clear();
        run.reset();
        QCOMPARE(newListBytes(rows), written);
    }

    void anUnwritableDesktopIsReported()
    {
        QDir(desktopFolder()).removeRecursively();
        writeFile(desktopFolder(), "a file where the Desktop should be");
        m_desktop.cautions.clear();
        runStatus(w).statusLabel()->clear();
        write(false);
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].message, QStringLiteral("ファイル名を書き出せませんでした。"));
        QVERIFY(runStatus(w).statusLabel()->text().isEmpty());
        QCOMPARE(readFile(desktopFolder()), QByteArray("a file where the Desktop should be"));
        QFile::remove(desktopFolder());
    }

    // An export replaces the old list rather than writing into it: a second
    // name of the old list (a hard link) still holds it whole.
    void anExportReplacesTheOldList()
    {
        writeFile(oldList(), "old list\r");
        const QString second = desktopFolder() + QStringLiteral("/second-name");
        QCOMPARE(link(QFile::encodeName(oldList()).constData(), QFile::encodeName(second).constData()), 0);
        write(false);
        QCOMPARE(readFile(second), QByteArray("old list\r"));
        QVERIFY(readFile(oldList()) != QByteArray("old list\r"));
        QFile::remove(second);
    }

    // On a full disk an export over an existing list keeps the old list
    // whole and says it could not write.
    void aFullDiskKeepsTheOldListAndIsReported()
    {
        FullDisk disk(desktopFolder());
        if (!disk.isMounted())
            QSKIP("mounting a small file system takes root");
        writeFile(oldList(), "old list\r");
        disk.fill();
        m_desktop.cautions.clear();
        write(false);
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].message, QStringLiteral("ファイル名を書き出せませんでした。"));
        QCOMPARE(readFile(oldList()), QByteArray("old list\r"));
    }

    // Every window has one owner: ending the program after the export
    // dialog was used frees each window once. A list asked for just before
    // is written all the same.
    void quittingAfterTheExportDialogWasUsed()
    {
        QFile::remove(oldList());
        ExportWindow *e = openExport();
        QTest::mouseClick(e->buttons[1], Qt::LeftButton);
        delete m_app;
        QVERIFY(QFileInfo::exists(oldList()));
        m_app = nullptr;
        w = nullptr;
    }
};

QUILLET_TEST_MAIN(ExportTest)
#include "test_export.moc"
