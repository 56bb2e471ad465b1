// Taking in a folder through the main window: the chooser, drops, and what
// the lists, labels, buttons and menu items show afterwards.

#include "TestSupport.h"
#include "PhotoFiles.h"

#include "gui/app/MenuBar.h"
#include "gui/widgets/DropZone.h"
#include "gui/models/SourceColumns.h"
#include "gui/models/SourceListModel.h"
#include "gui/dialogs/AboutWindow.h"
#include "gui/dialogs/PreviewWindow.h"
#include "gui/main/IntakeDriver.h"
#include "gui/widgets/Look.h"
#include "gui/main/MainWindow.h"
#include "gui/dialogs/PrefWindow.h"
#include "core/platform/DateText.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

using namespace testing;

// Drives one running main window through taking in folders and compares what it shows before and
// after. The program is started once, with a FakeDesktop that supplies the chosen folder and
// records choosers, cautions, confirmations and beeps. Qt Test runs the slots in the order they
// are declared, and many lean on earlier ones: they start from the window as it was left, and
// reopen folders such as photos, dropped and hundred that an earlier slot made. Moving, removing
// or running a slot alone can therefore break others. Reads go on in the background, so a test
// waits for the intake before it looks at the list.
class IntakeWindowTest : public QObject
{
    Q_OBJECT

    FakeDesktop m_desktop;
    // Both stay null until initTestCase() has started the program; the helpers below use them
    // without a check.
    App *m_app = nullptr;
    MainWindow *w = nullptr;
    QTemporaryDir m_dirs;

    // Keys are paths relative to the new folder, so "raw/inside.jpg" stands for a file in a sub
    // folder. An empty map leaves an empty folder. The full path is returned, and the folder stays
    // until the whole test object goes.
    QString makeFolder(const QString &name, const QMap<QString, QByteArray> &files)
    {
        const QString folder = m_dirs.filePath(name);
        QDir().mkpath(folder);
        for (auto it = files.begin(); it != files.end(); ++it)
            writeFile(folder + QLatin1Char('/') + it.key(), it.value());
        return folder;
    }

    QStringList names() const { return sourceNames(w); }

    // Goes through the chooser, as a user would. An empty path plays the part of a chooser that
    // was cancelled.
    void open(const QString &folder) { testing::takeIn(m_app, m_desktop, folder); }

    // What intake step 5 shows, for comparison before and after.
    QStringList snapshot() const
    {
        // The names come first, so the positions of the rest depend on how many there are. With
        // three names the path label is at 3, the count at 4, the run button at 5, the run command
        // at 6, the reset command at 7, the popup at 8 and the label's colour at 9.
        QStringList s = names();
        s << displayBar(w).folderPathLabel()->text() << runStatus(w).listedCount()->text()
          << QString::number(runStatus(w).runButton()->isEnabled()) << QString::number(menu().runAction->isEnabled())
          << QString::number(menu().resetAction->isEnabled()) << QString::number(displayBar(w).displayPopup()->isEnabled())
          << look::textColour(displayBar(w).displayLabel()).name();
        return s;
    }
    MenuBar &menu() const { return m_app->menuBar(); }

    // Starts reading `folder` and, without waiting, shows the window as
    // it is once a read has lasted: the read itself ends only when the test
    // lets events run.
    void startLastingRead(const QString &folder, qsizetype entriesRead)
    {
        // Waiting for a read that is really slow would make the test depend on the disk. The
        // driver's own progress signal is emitted by hand instead, which the window takes as the
        // sign that the read lasts.
        m_desktop.chosenFolder = folder;
        menu().openAction->trigger();
        QVERIFY(w->intakeInProgress());
        emit w->findChild<IntakeDriver *>()->progressed(entriesRead);
    }

    // What a read that lasts shows and locks, and puts back once it ends.
    QStringList readingState() const
    {
        // Taken before, during and after a read and compared as a whole, so a control that is not
        // put back shows up as a differing entry. Booleans are kept as "0" and "1".
        QStringList s;
        s << runStatus(w).statusLabel()->text() << QString::number(runStatus(w).dropZone()->dropStatus());
        // The type of the list is spelled out because its members are of different widget classes,
        // from which a common type cannot be deduced.
        for (QWidget *shown : std::initializer_list<QWidget *>{runStatus(w).wheel(), runStatus(w).progressBar()})
            s << QString::number(shown->isVisible());
        for (QWidget *enabled : std::initializer_list<QWidget *>{runStatus(w).dropZone(), runStatus(w).runButton(),
                                                                 runStatus(w).resetButton(), panel(w).newBaseCheck(),
                                                                 displayBar(w).sortColumnPopup()})
            s << QString::number(enabled->isEnabled());
        for (QAction *item : {menu().openAction, menu().runAction, menu().resetAction, menu().previewAction,
                              menu().preferencesAction})
            s << QString::number(item->isEnabled());
        return s;
    }

    // Records every widget of the window that is shown, hidden, enabled or
    // disabled while it watches.
    class Flashes : public QObject
    {
    public:
        // A filter on the application sees the events of widgets however deep they lie, with no
        // need to list them. Watching lasts from construction to destruction, so the object's
        // scope is the stretch being watched.
        explicit Flashes(MainWindow *w) : m_window(w) { qApp->installEventFilter(this); }
        ~Flashes() override { qApp->removeEventFilter(this); }
        QStringList changed;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // isWidgetType() comes first because it makes the cast valid. isAncestorOf() leaves
            // out the main window itself and separate windows, so only its contents are recorded.
            const auto type = event->type();
            if ((type == QEvent::Show || type == QEvent::Hide || type == QEvent::EnabledChange)
                && watched->isWidgetType() && m_window->isAncestorOf(static_cast<QWidget *>(watched)))
                changed << watched->objectName() + QLatin1Char(' ') + QString::number(type);
            // Returning false lets the event go on to its widget; true would swallow it and change
            // what is being observed.
            return false;
        }

    private:
        MainWindow *m_window;
    };

private slots:
    void initTestCase()
    {
        // The fake desktop goes in before the program starts, so that anything asked of a desktop
        // during the start already reaches it.
        setDesktop(&m_desktop);
        w = startQuillet(m_app);
        QVERIFY(w);
    }

    // Has to come before any folder is taken in: it expects the path label still to show "-", and
    // the count of choosers to be one since the start.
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
        // The focus is first put somewhere else, so that finding it in the new-name field later
        // proves that the intake moved it.
        panel(w).afterNumberField()->setFocus();
        open(folder);

        // Three of the four files' top names appear: the dot file is left out, and the sub folder
        // is an entry of its own without its contents.
        QCOMPARE(names(), (QStringList{"a.jpg", "b.txt", "raw"}));
        const SourceRow &a = lists(w).sourceRows()->row(0);
        // The key is padded with zeros to twelve digits, so that comparing texts orders sizes as
        // numbers do. The column meant for reading has thousands separators instead.
        QCOMPARE(sourceColumns::text(a, sourceColumns::SizeKey), QStringLiteral("000001234567"));
        QCOMPARE(sourceColumns::text(a, sourceColumns::Size), QStringLiteral("1,234,567 byte"));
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
        // The selection covers the whole field, so typing replaces the old name.
        QCOMPARE(panel(w).newBaseField()->selectedText(), panel(w).newBaseField()->text());
        // In these tests the zone's status is 0 at rest, 1 after an intake or while a folder is
        // dragged over it, and 2 while a lasting read is shown.
        QCOMPARE(runStatus(w).dropZone()->dropStatus(), 1);
        // Only the name column shows; extension and date right-aligned.
        QVERIFY(!lists(w).sourceList()->isColumnHidden(0));
        for (int c = 1; c < 6; ++c)
            QVERIFY(lists(w).sourceList()->isColumnHidden(c));
        // The alignment is asked of the model, as the column itself is hidden in the view.
        QCOMPARE(lists(w).sourceRows()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
                 Qt::AlignRight);
        // The second row is shaded; markedRowsAreRed() sees white on the first. Together they make
        // the stripes of the list.
        QCOMPARE(lists(w).sourceRows()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(240, 240, 240));
    }

    // Relies on the photos folder that the test before left on show.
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
        // Set back by hand, so that the 1 expected at the end must come from this intake and not
        // from the one before.
        runStatus(w).dropZone()->setDropStatus(0);
        open(folder);
        // The entries at 3, 5, 6 and 7 are copied from the earlier snapshot and so drop out of the
        // comparison. The names, the count, the popup and the label's colour must be as they were.
        // The positions hold only while three names are listed.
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

    // Differs from a folder that is truly empty: there the old list stays and the run is stopped,
    // while here the list is emptied, the count loses its number and the run stays possible.
    // Sorting and reset have nothing to act on and are off.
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

    // The path was never created, so reading it fails. The total of one caution also shows that no
    // earlier test caused any.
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
        // The counter is zeroed to count this click alone, and the empty choice cancels the
        // chooser, which leaves the window as it is for the tests that follow.
        m_desktop.choosers = 0;
        m_desktop.chosenFolder.clear();
        QTest::mouseClick(runStatus(w).dropZone(), Qt::LeftButton, {}, QPoint(75, 75));
        QCOMPARE(m_desktop.choosers, 1);
    }

    void dragsOfFoldersLightTheZone()
    {
        const QString folder = makeFolder(QStringLiteral("dropped"), {{"x.png", "1"}, {"y.png", "22"}});
        const QString file = m_dirs.filePath(QStringLiteral("dropped/x.png"));
        // Sends the event straight to the zone, without a real drag, and tells whether the zone
        // would take the drop. Lighting is checked apart from this through the drop status, since
        // the two can differ.
        const auto dragEnter = [&](const QList<QUrl> &urls) {
            QMimeData mime;
            mime.setUrls(urls);
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
            QApplication::sendEvent(runStatus(w).dropZone(), &enter);
            return enter.isAccepted();
        };
        // Each drag is ended before the next one, or a zone still lit from the last would pass for
        // lit by this one.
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

    // Uses the files that dragsOfFoldersLightTheZone() wrote. Nothing is read after such a drop,
    // so the window is compared at once, without waiting.
    void aFileDroppedAloneIsToldAFolderIsNeeded()
    {
        const QString file = m_dirs.filePath(QStringLiteral("dropped/x.png"));
        m_desktop.cautions.clear();
        // Beeps are counted from here on, so earlier ones do not matter.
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
        // With one file the explanation gives its name; with several it gives their number, here
        // 2.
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
        // The file comes first and two folders follow, so the expected result shows both that
        // files are passed over and that the first folder wins over the second.
        mime.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(folder),
                      QUrl::fromLocalFile(m_dirs.filePath(QStringLiteral("photos")))});
        w->takeDrop(&mime);
        QVERIFY(waitForIntake(w));
        QCOMPARE(names(), (QStringList{"x.png", "y.png"}));
        QCOMPARE(displayBar(w).folderPathLabel()->text(), QStringLiteral("フォルダパス：") + folder + QLatin1Char('/'));
        QCOMPARE(runStatus(w).dropZone()->dropStatus(), 1);
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].message, QStringLiteral("読み込むフォルダは1つだけです。"));
        // The number counts everything dropped, the file included: one file and two folders make
        // 3.
        QCOMPARE(m_desktop.cautions[0].explanation,
                 QStringLiteral("ドロップされた3個の項目のうち、最初のフォルダ「dropped」を読み込みました。"));

        // One folder alone is simply taken in.
        m_desktop.cautions.clear();
        mime.setUrls({QUrl::fromLocalFile(m_dirs.filePath(QStringLiteral("photos")))});
        w->takeDrop(&mime);
        QVERIFY(waitForIntake(w));
        QCOMPARE(names(), (QStringList{"a.jpg", "b.txt", "raw"}));
        QVERIFY(m_desktop.cautions.isEmpty());
    }

    void aSmallFolderAppearsWithNothingFlashing()
    {
        QMap<QString, QByteArray> files;
        // Numbers are padded to three digits, giving p000.jpg to p099.jpg.
        for (int i = 0; i < 100; ++i)
            files.insert(QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0')), "jpeg");
        const QString folder = makeFolder(QStringLiteral("hundred"), files);
        // A folder with entries is loaded first, so that the buttons are already in the state they
        // should have afterwards. From an empty window they would change for good reason and be
        // recorded.
        open(m_dirs.filePath(QStringLiteral("photos")));
        const QStringList before = readingState();
        QVERIFY(runStatus(w).runButton()->isEnabled());

        // Created after the first intake is over and just before the next starts, so that only
        // changes made by the second are recorded.
        const Flashes flashes(w);
        m_desktop.chosenFolder = folder;
        menu().openAction->trigger();
        QVERIFY(waitForListOnly(w));
        QCOMPARE(names().size(), 100);
        QCOMPARE(flashes.changed, QStringList());
        QCOMPARE(readingState(), before);
    }

    // Until the folder being read is on show, no other intake, run, reset
    // or preview starts; once the read lasts, the window says so and locks.
    void aReadRefusesOtherCommandsAndShowsItselfOnceItLasts()
    {
        open(m_dirs.filePath(QStringLiteral("photos")));
        const QStringList before = readingState();
        // This and the answers belong to an App shared by the tests, so the flag is put back at
        // the end.
        m_app->showDialogs = true;
        m_desktop.answers.clear();
        m_desktop.confirmations.clear();

        m_desktop.chosenFolder = m_dirs.filePath(QStringLiteral("dropped"));
        menu().openAction->trigger();
        QVERIFY(w->intakeInProgress());
        // Counted after the chooser that started the read, so that any further one is noticed.
        const int choosers = m_desktop.choosers;
        // Nothing shows yet: most reads end before anyone could notice.
        QCOMPARE(readingState(), before);
        // These are called directly, past the menu items and buttons, so each refusal has to come
        // from the command itself. No events run in between, so the read cannot end and let one
        // through.
        w->chooseFolder();
        QMimeData photos;
        photos.setUrls({QUrl::fromLocalFile(m_dirs.filePath(QStringLiteral("hundred")))});
        w->takeDrop(&photos);
        w->takeIn(m_dirs.filePath(QStringLiteral("hundred")));
        w->startRun();
        w->resetJob();
        m_app->showPreview();
        QCOMPARE(m_desktop.choosers, choosers);
        QCOMPARE(m_desktop.confirmations.size(), 0);
        QVERIFY(!w->runInProgress());
        const PreviewWindow *preview = w->findChild<PreviewWindow *>();
        // The preview may not have been made yet or may exist but be hidden; either shows that
        // none was opened.
        QVERIFY(!preview || !preview->isVisible());

        // Stands in for a read that has gone on for a while; the number comes back in the status
        // line with its separator, as 12,345.
        emit w->findChild<IntakeDriver *>()->progressed(12345);
        QCOMPARE(runStatus(w).statusLabel()->text(), QStringLiteral("ステータス：フォルダを読み込んでいます... 12,345 件"));
        QCOMPARE(runStatus(w).dropZone()->dropStatus(), 2);
        QVERIFY(runStatus(w).wheel()->isVisible());
        for (QWidget *locked : std::initializer_list<QWidget *>{runStatus(w).dropZone(), runStatus(w).runButton(),
                                                                runStatus(w).resetButton(), panel(w).newBaseCheck()})
            QVERIFY2(!locked->isEnabled(), qPrintable(locked->objectName()));
        for (QAction *item : {menu().openAction, menu().runAction, menu().resetAction, menu().previewAction})
            QVERIFY2(!item->isEnabled(), qPrintable(item->text()));
        // A quit is not asked about: nothing on disk changes while reading.
        QVERIFY(!w->runInProgress());

        QVERIFY(waitForIntake(w));
        // The folder chosen first is the one listed, so neither the drop nor the direct intake of
        // "hundred" has taken its place or been kept for later.
        QCOMPARE(names(), (QStringList{"x.png", "y.png"}));
        QCOMPARE(readingState(), before);
        QCOMPARE(m_desktop.confirmations.size(), 0);
        m_app->showDialogs = false;
    }

    void aLastingReadThatFailsPutsTheWindowBack()
    {
        open(m_dirs.filePath(QStringLiteral("photos")));
        const QStringList before = readingState() + snapshot();
        m_desktop.cautions.clear();
        // The failure is delivered through events, so the wheel can still be seen before the wait
        // lets the read end.
        startLastingRead(m_dirs.filePath(QStringLiteral("vanished")), 0);
        QVERIFY(runStatus(w).wheel()->isVisible());
        QVERIFY(waitForIntake(w));
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].message, QStringLiteral("フォルダを読み込めませんでした。"));
        // The explanation begins with the path on a line of its own; what follows it is left open,
        // as the reason comes from the system.
        QVERIFY(m_desktop.cautions[0].explanation.startsWith(m_dirs.filePath(QStringLiteral("vanished")) + QLatin1Char('\n')));
        // Both states are compared: the locks and the wheel must be undone, and the list, path and
        // count of the folder before must be untouched.
        QCOMPARE(readingState() + snapshot(), before);
    }

    // What a quit does to a read under way: the window goes, and with it
    // the read, stopped and waited for, its result never delivered.
    void aReadStopsWhenItsDriverGoes()
    {
        const QString folder = makeFolder(QStringLiteral("many"), {});
        // Thousands of entries give the read enough to do to be still under way when the driver is
        // destroyed.
        for (int i = 0; i < 5000; ++i) {
            QFile photo(folder + QStringLiteral("/p%1.jpg").arg(i));
            QVERIFY(photo.open(QIODevice::WriteOnly));
        }
        // A driver apart from the window's own, so that it can be destroyed without taking the
        // window along.
        auto driver = std::make_unique<IntakeDriver>();
        bool delivered = false;
        connect(driver.get(), &IntakeDriver::finished, this, [&delivered] { delivered = true; });
        driver->start(folder, NameComparison::Natural);
        QVERIFY(driver->isReading());
        driver.reset();
        // A result already queued would be delivered once events run, so they are given 50 ms
        // before the check.
        QTest::qWait(50);
        QVERIFY(!delivered);
    }

    // Works on a model of its own, with no window, so it neither needs nor changes the folder on
    // show.
    void markedRowsAreRed()
    {
        SourceListModel model;
        SourceRow kept;
        kept.name = QStringLiteral("kept.txt");
        // A row's place is its rank under that sort key. "gone.txt" has 0 and "kept.txt" has 1,
        // though setRows() gets them the other way round, so sorting has something to change.
        kept.places[static_cast<size_t>(SortKey::Name)] = 1;
        SourceRow gone;
        gone.name = QStringLiteral("gone.txt");
        gone.places[static_cast<size_t>(SortKey::Name)] = 0;
        model.setRows({kept, gone});
        model.markDeleted({1});
        const QColor black(0, 0, 0);
        const QColor red(255, 0, 0);
        // Looks at every column, hidden ones included, since the colour has to run across the
        // whole row.
        const auto allIn = [&model](int row, const QColor &colour) {
            for (int c = 0; c < sourceColumns::Count; ++c) {
                if (model.index(row, c).data(Qt::ForegroundRole).value<QColor>() != colour)
                    return false;
            }
            return true;
        };
        QVERIFY(allIn(0, black));
        QVERIFY(allIn(1, red));
        QCOMPARE(model.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
        // The mark goes with its row when the list is sorted.
        model.sortBy(SortKey::Name, false);
        QCOMPARE(model.row(0).name, QStringLiteral("gone.txt"));
        QVERIFY(allIn(0, red));
        QVERIFY(allIn(1, black));
        // A marked row has the text "0" in this column and an unmarked one has none.
        QCOMPARE(model.index(0, sourceColumns::DeleteMark).data().toString(), QStringLiteral("0"));
        QCOMPARE(model.index(1, sourceColumns::DeleteMark).data().toString(), QString());
        // Rows someone still reads (the preview's thread) stay as they were.
        const std::shared_ptr<const SourceListModel::Rows> read = model.sharedRows();
        model.sortBy(SortKey::Name, true);
        QCOMPARE(model.row(0).name, QStringLiteral("kept.txt"));
        QVERIFY(allIn(0, black));
        QVERIFY(allIn(1, red));
        QCOMPARE(read->front().name, QStringLiteral("gone.txt"));
    }

    // The list shows before the photos' dates are read; they come in
    // afterwards, and a run that deletes by date waits for them: the
    // photos taken that day go, whatever their files' own dates say.
    void aRunThatDeletesByDateWaitsForTheDatesTaken()
    {
        // Clears what earlier tests left behind, so that the counts below belong to this run
        // alone.
        endRunAndReset(m_app);
        // The text file has no date taken and was written just now, so it must survive a deletion
        // by a day in 2019.
        const QString folder = makeFolder(QStringLiteral("dated"), {{"notes.txt", "notes"}});
        for (int i = 0; i < 400; ++i)
            writePhoto(folder + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')), {"2019:07:14 08:00:00", "", ""});
        m_desktop.chosenFolder = folder;
        menu().openAction->trigger();
        // Waits for the list alone, not for the dates, so that the run is asked for as early as a
        // user could ask.
        QVERIFY(waitForListOnly(w));
        // The day is turned into the program's own text for it, so the test does not depend on how
        // dates are written.
        const QString takenDay = dateTextOfDay(QDate(2019, 7, 14).toJulianDay());
        panel(w).deleteCheck()->click();
        panel(w).deleteFieldPopup()->setCurrentIndex(2);
        panel(w).deleteTextField()->setText(takenDay);
        // The old speed is kept and put back after the run, since other tests use the same App.
        const RunSpeed speed = std::exchange(m_app->runSpeed, FastSpeed);
        w->startRun();
        // Both the dates and the run have to be over; the run's result depends on the dates, so
        // looking after only one of them could be too early.
        QVERIFY(QTest::qWaitFor([this] { return !w->readingDatesTaken() && !w->runInProgress(); }, 20000));
        m_app->runSpeed = speed;
        // The folder on disk is looked at and not just the window. Had the files' own dates been
        // used, which are those of today, the photos would still be there.
        QCOMPARE(listing(folder), QStringList{"notes.txt"});
        QCOMPARE(runStatus(w).deletedCount()->text(), QStringLiteral("　削除ファイル数：400"));
        QCOMPARE(lists(w).sourceRows()->row(0).createdText(), takenDay);
        // A second click switches the deletion off again, so that it does not carry over into
        // later runs.
        panel(w).deleteCheck()->click();
        endRunAndReset(m_app);
    }

    // The list preferences: on by default; changed in the preferences
    // window, they are kept in pairs of their own and the folder on show is
    // listed again with them.
    void theListPreferencesListTheFolderAgain()
    {
        // The numbers are chosen to tell the orders apart: by value 2 comes before 10, while
        // character by character "scan10" comes before "scan2", because "1" is less than "2".
        const QString folder = makeFolder(QStringLiteral("scans"), {{"scan10.txt", ""}, {"scan2.txt", ""}, {"scan1.txt", ""}});
        writePhoto(folder + QStringLiteral("/photo.jpg"), {"2019:07:14 08:00:00", "", ""});
        open(folder);
        QCOMPARE(names(), (QStringList{"photo.jpg", "scan1.txt", "scan2.txt", "scan10.txt"}));
        const QString takenDay = dateTextOfDay(QDate(2019, 7, 14).toJulianDay());
        QCOMPARE(lists(w).sourceRows()->row(0).createdText(), takenDay);

        PrefWindow *pref = m_app->prefWindow();
        pref->show();
        QVERIFY(pref->dateTakenCheck->isChecked());
        QVERIFY(pref->naturalOrderCheck->isChecked());
        pref->dateTakenCheck->setChecked(false);
        pref->naturalOrderCheck->setChecked(false);
        // Changing the boxes alone is not enough: this button makes the preferences count, and the
        // folder on show is then read again without being chosen anew.
        QTest::mouseClick(pref->prefButtons[1], Qt::LeftButton);
        QVERIFY(waitForIntake(w));
        QCOMPARE(names(), (QStringList{"photo.jpg", "scan1.txt", "scan10.txt", "scan2.txt"}));
        // The photo was written during this test, so its file's own date is compared with the
        // present, where the date taken stood before.
        QCOMPARE(lists(w).sourceRows()->row(0).createdText(), dateText(QDateTime::currentSecsSinceEpoch()));
        // A preference that is off is stored as "0".
        QCOMPARE(m_app->preferencesFile().value(ListPreferences::dateTakenName, QString()), QStringLiteral("0"));
        QCOMPARE(m_app->preferencesFile().value(ListPreferences::naturalOrderName, QString()), QStringLiteral("0"));

        // Switching both on again shows that the way back works too, and leaves the preferences as
        // they were found.
        pref->show();
        pref->naturalOrderCheck->setChecked(true);
        pref->dateTakenCheck->setChecked(true);
        QTest::mouseClick(pref->prefButtons[1], Qt::LeftButton);
        QVERIFY(waitForIntake(w));
        QCOMPARE(names(), (QStringList{"photo.jpg", "scan1.txt", "scan2.txt", "scan10.txt"}));
        QCOMPARE(lists(w).sourceRows()->row(0).createdText(), takenDay);
    }
};

QUILLET_TEST_MAIN(IntakeWindowTest)
#include "test_intake_window.moc"
