// Taking in a folder through the main window: the chooser, drops, and what
// the lists, labels, buttons and menu items show afterwards.

#include "TestSupport.h"

#include "gui/app/MenuBar.h"
#include "gui/widgets/DropZone.h"
#include "gui/models/SourceListModel.h"
#include "gui/dialogs/AboutWindow.h"
#include "gui/widgets/Look.h"
#include "gui/main/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTreeView>

using namespace testing;

class IntakeWindowTest : public QObject
{
    Q_OBJECT

    FakeDesktop m_desktop;
    App *m_app = nullptr;
    MainWindow *w = nullptr;
    QTemporaryDir m_dirs;

    QString makeFolder(const QString &name, const QMap<QString, QByteArray> &files)
    {
        const QString folder = m_dirs.filePath(name);
        QDir().mkpath(folder);
        for (auto it = files.begin(); it != files.end(); ++it)
            writeFile(folder + QLatin1Char('/') + it.key(), it.value());
        return folder;
    }

    QStringList names() const { return sourceNames(w); }

    void open(const QString &folder) { testing::takeIn(m_app, m_desktop, folder); }

    // What intake step 5 shows, for comparison before and after.
    QStringList snapshot() const
    {
        QStringList s = names();
        s << displayBar(w).folderPathLabel()->text() << runStatus(w).listedCount()->text()
          << QString::number(runStatus(w).runButton()->isEnabled()) << QString::number(menu().runAction->isEnabled())
          << QString::number(menu().resetAction->isEnabled()) << QString::number(displayBar(w).displayPopup()->isEnabled())
          << look::textColour(displayBar(w).displayLabel()).name();
        return s;
    }
    MenuBar &menu() const { return m_app->menuBar(); }

private slots:
    void initTestCase()
    {
        setDesktop(&m_desktop);
        w = startQuillet(m_app);
        QVERIFY(w);
    }

    void cancelledChooserChangesNothing()
    {
        open(QString());
        QCOMPARE(m_desktop.choosers, 1);
        QCOMPARE(displayBar(w).folderPathLabel()->text(), QStringLiteral("フォルダパス：-"));
        QCOMPARE(runStatus(w).dropZone()->dropStatus(), 0);
    }

    void folderWithFilesAndASubFolder()
    {
        const QString folder = makeFolder(QStringLiteral("photos"),
                                          {{"b.txt", "bb"},
                                           {"a.jpg", QByteArray(1234567, 'x')},
                                           {".DS_Store", "junk"},
                                           {"raw/inside.jpg", "not listed"}});
        // Intake hands the focus to the new-name field (enabled with renaming).
        panel(w).newBaseCheck()->setChecked(true);
        panel(w).afterNumberField()->setFocus();
        open(folder);

        QCOMPARE(names(), (QStringList{"a.jpg", "b.txt", "raw"}));
        const SourceRow &a = lists(w).sourceRows()->row(0);
        QCOMPARE(a.text(SourceRow::SizeKey), QStringLiteral("000001234567"));
        QCOMPARE(a.text(SourceRow::Size), QStringLiteral("1,234,567 byte"));
        QCOMPARE(w->takenFolder(), folder);
        QCOMPARE(displayBar(w).folderPathLabel()->text(), QStringLiteral("フォルダパス：") + folder + QLatin1Char('/'));
        QCOMPARE(runStatus(w).listedCount()->text(), QStringLiteral("変更前ファイル数：3"));
        for (QLabel *label : {displayBar(w).displayLabel(), displayBar(w).sortLabel(), displayBar(w).folderPathLabel()})
            QCOMPARE(look::textColour(label), look::black);
        for (QComboBox *p : displayBar(w).popups())
            QVERIFY(p->isEnabled());
        QVERIFY(runStatus(w).runButton()->isEnabled());
        QVERIFY(menu().runAction->isEnabled());
        QVERIFY(menu().exportAction->isEnabled());
        QVERIFY(menu().resetAction->isEnabled());
        QCOMPARE(QApplication::focusWidget(), panel(w).newBaseField());
        QCOMPARE(panel(w).newBaseField()->selectedText(), panel(w).newBaseField()->text());
        QCOMPARE(runStatus(w).dropZone()->dropStatus(), 1);
        // Only the name column shows; extension and date right-aligned.
        QVERIFY(!lists(w).sourceList()->isColumnHidden(0));
        for (int c = 1; c < 6; ++c)
            QVERIFY(lists(w).sourceList()->isColumnHidden(c));
        QCOMPARE(lists(w).sourceRows()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
                 Qt::AlignRight);
        QCOMPARE(lists(w).sourceRows()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(240, 240, 240));
    }

    void cancelledChooserKeepsTheLoadedFolder()
    {
        const QStringList before = snapshot();
        open(QString());
        QCOMPARE(snapshot(), before);
    }

    // The list stays, but no run may act on it: its entries are not in
    // the folder now shown, nor is the folder shown the one they came from.
    void emptyFolderChangesThePathAndStopsTheRun()
    {
        const QStringList before = snapshot();
        QVERIFY(runStatus(w).runButton()->isEnabled());
        const QString folder = makeFolder(QStringLiteral("empty"), {});
        panel(w).afterNumberField()->setFocus();
        runStatus(w).dropZone()->setDropStatus(0);
        open(folder);
        QStringList after = snapshot();
        QCOMPARE(displayBar(w).folderPathLabel()->text(), QStringLiteral("フォルダパス：") + folder + QLatin1Char('/'));
        QVERIFY(!runStatus(w).runButton()->isEnabled());
        QVERIFY(!menu().runAction->isEnabled());
        after[3] = before[3]; // the path label
        after[5] = before[5]; // path
        after[6] = before[6]; // the run button
        after[7] = before[7]; // the run command
        QCOMPARE(after, before);
        QCOMPARE(QApplication::focusWidget(), panel(w).newBaseField());
        QCOMPARE(runStatus(w).dropZone()->dropStatus(), 1);
    }

    void folderWithOnlyDotEntries()
    {
        open(makeFolder(QStringLiteral("dots"), {{".DS_Store", "x"}, {".hidden", "y"}}));
        QCOMPARE(lists(w).sourceRows()->rowCount(), 0);
        QCOMPARE(runStatus(w).listedCount()->text(), QStringLiteral("変更前ファイル数："));
        QVERIFY(runStatus(w).runButton()->isEnabled());
        QVERIFY(menu().runAction->isEnabled());
        QVERIFY(!menu().resetAction->isEnabled());
        for (QComboBox *p : displayBar(w).popups())
            QVERIFY(!p->isEnabled());
        for (QLabel *label : {displayBar(w).displayLabel(), displayBar(w).sortLabel(), displayBar(w).folderPathLabel()})
            QCOMPARE(look::textColour(label), look::grey);
    }

    void unreadableFolderIsReportedAndChangesNothing()
    {
        const QStringList before = snapshot();
        open(m_dirs.filePath(QStringLiteral("vanished")));
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].message, QStringLiteral("フォルダを読み込めませんでした。"));
        QCOMPARE(snapshot(), before);
    }

    void clickOnTheDropZoneOpensTheChooser()
    {
        m_desktop.choosers = 0;
        m_desktop.chosenFolder.clear();
        QTest::mouseClick(runStatus(w).dropZone(), Qt::LeftButton, {}, QPoint(75, 75));
        QCOMPARE(m_desktop.choosers, 1);
    }

    void dragsOfFoldersLightTheZone()
    {
        const QString folder = makeFolder(QStringLiteral("dropped"), {{"x.png", "1"}, {"y.png", "22"}});
        const QString file = m_dirs.filePath(QStringLiteral("dropped/x.png"));
        const auto dragEnter = [&](const QList<QUrl> &urls) {
            QMimeData mime;
            mime.setUrls(urls);
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
            QApplication::sendEvent(runStatus(w).dropZone(), &enter);
            return enter.isAccepted();
        };
        const auto leave = [&] {
            QDragLeaveEvent leave;
            QApplication::sendEvent(runStatus(w).dropZone(), &leave);
        };
        runStatus(w).dropZone()->setDropStatus(0);
        // A file may land, to be told it is not a folder, but does not
        // light the zone.
        QVERIFY(dragEnter({QUrl::fromLocalFile(file)}));
        QCOMPARE(runStatus(w).dropZone()->dropStatus(), 0);
        leave();
        QCOMPARE(runStatus(w).dropZone()->dropStatus(), 0);
        QVERIFY(dragEnter({QUrl::fromLocalFile(folder)}));
        QCOMPARE(runStatus(w).dropZone()->dropStatus(), 1);
        leave();
        QCOMPARE(runStatus(w).dropZone()->dropStatus(), 0);
        // A folder among files lights it too.
        QVERIFY(dragEnter({QUrl::fromLocalFile(file), QUrl::fromLocalFile(folder)}));
        QCOMPARE(runStatus(w).dropZone()->dropStatus(), 1);
        leave();
        // What is not a local entry is refused before it lands.
        QVERIFY(!dragEnter({QUrl(QStringLiteral("https://example.org/x"))}));
        QCOMPARE(runStatus(w).dropZone()->dropStatus(), 0);

        // A drop with no file-system entry changes nothing, silently.
        m_desktop.cautions.clear();
        QMimeData text;
        text.setText(QStringLiteral("hello"));
        const QStringList before = snapshot();
        w->takeDrop(&text);
        QCOMPARE(snapshot(), before);
        QVERIFY(m_desktop.cautions.isEmpty());
    }

    void aFileDroppedAloneIsToldAFolderIsNeeded()
    {
        const QString file = m_dirs.filePath(QStringLiteral("dropped/x.png"));
        m_desktop.cautions.clear();
        const int beeps = m_desktop.beeps;
        const QStringList before = snapshot();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file)});
        w->takeDrop(&mime);
        QCOMPARE(snapshot(), before);
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].message, QStringLiteral("フォルダをドロップしてください。"));
        QCOMPARE(m_desktop.cautions[0].explanation, QStringLiteral("「x.png」はフォルダではありません。"));
        QCOMPARE(m_desktop.beeps, beeps + 1);

        // Several files, no folder.
        m_desktop.cautions.clear();
        mime.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(m_dirs.filePath(QStringLiteral("dropped/y.png")))});
        w->takeDrop(&mime);
        QCOMPARE(snapshot(), before);
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].explanation, QStringLiteral("ドロップされた2個の項目にフォルダがありません。"));
    }

    void severalItemsTakeTheFirstFolderAndSaySo()
    {
        const QString folder = m_dirs.filePath(QStringLiteral("dropped"));
        const QString file = m_dirs.filePath(QStringLiteral("photos/b.txt"));
        m_desktop.cautions.clear();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(folder),
                      QUrl::fromLocalFile(m_dirs.filePath(QStringLiteral("photos")))});
        w->takeDrop(&mime);
        QCOMPARE(names(), (QStringList{"x.png", "y.png"}));
        QCOMPARE(displayBar(w).folderPathLabel()->text(), QStringLiteral("フォルダパス：") + folder + QLatin1Char('/'));
        QCOMPARE(runStatus(w).dropZone()->dropStatus(), 1);
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].message, QStringLiteral("読み込むフォルダは1つだけです。"));
        QCOMPARE(m_desktop.cautions[0].explanation,
                 QStringLiteral("ドロップされた3個の項目のうち、最初のフォルダ「dropped」を読み込みました。"));

        // One folder alone is simply taken in.
        m_desktop.cautions.clear();
        mime.setUrls({QUrl::fromLocalFile(m_dirs.filePath(QStringLiteral("photos")))});
        w->takeDrop(&mime);
        QCOMPARE(names(), (QStringList{"a.jpg", "b.txt", "raw"}));
        QVERIFY(m_desktop.cautions.isEmpty());
    }

    void markedRowsAreRed()
    {
        SourceListModel model;
        SourceRow marked;
        marked.name = QStringLiteral("gone.txt");
        marked.deleted = true;
        model.setRows({SourceRow(), marked});
        for (int c = 0; c < SourceRow::ColumnCount; ++c) {
            QCOMPARE(model.index(0, c).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
            QCOMPARE(model.index(1, c).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        }
        QCOMPARE(model.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    }
};

QUILLET_TEST_MAIN(IntakeWindowTest)
#include "test_intake_window.moc"
