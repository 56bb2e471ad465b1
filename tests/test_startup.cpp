// Quillet started as a user starts it: the start-up window, the hand-over,
// the menus, the about box, the preferences dialog and quitting.

#include "TestSupport.h"

#include "gui/app/MakerSite.h"
#include "gui/app/MenuBar.h"
#include "gui/widgets/DropZone.h"
#include "gui/platform/HelpPages.h"
#include "gui/platform/Pictures.h"
#include "gui/dialogs/AboutWindow.h"
#include "gui/widgets/Look.h"
#include "gui/main/MainWindow.h"
#include "gui/dialogs/PrefWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <csignal>

using namespace testing;

namespace {

// Whether the process `pid` has a handler of its own for `signal`, as
// /proc tells it (the mask of caught signals, "SigCgt").
bool catchesSignal(qint64 pid, int signal)
{
    // A process that has already gone has no such file, so the answer is false and a caller that
    // polls simply goes on waiting until its own time is up.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // Files under /proc report a size of 0, so the whole text is read in one go instead of looping
    // until atEnd(), which would be true at once.
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The seven characters of the label are cut off and the rest is read as a hexadecimal
        // mask, in which signal n is bit n - 1. SIGTERM is 15: with a mask of 4000, shifting right
        // by 14 leaves 1, so it is caught.
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and nearly all of them share one App, so
// the order matters. The start-up window has to be looked at before it hands over, the main window
// only exists after that, and the preferences saved by preferencesDialog() are what the quit test
// later expects on disk. The last slot starts a separate process and leaves m_app alone.
class StartupTest : public QObject
{
    Q_OBJECT

    FakeDesktop m_desktop;
    // Null until initTestCase() has run; menu() and main() go through it without a check.
    App *m_app = nullptr;

    MenuBar &menu() { return m_app->menuBar(); }
    // Of use once the start-up window has handed over, which is why the first test asks
    // hasMainWindow() before calling it.
    MainWindow *main() { return m_app->mainWindow(); }

private slots:
    void initTestCase()
    {
        // Set before the App is made, so that nothing it does while starting goes past the fake,
        // which keeps the opened pages, the questions and the beeps for the tests to read.
        setDesktop(&m_desktop);
        // Preferences left by an earlier run would hide the first-launch defaults that the next
        // test checks.
        QFile::remove(prefPath());
        m_app = new App;
        m_app->start();
    }

    void startupWindowHandsOverAfterOneAndAHalfSeconds()
    {
        AboutWindow *about = m_app->aboutWindow();
        QVERIFY(about->isVisible());
        QCOMPARE(about->windowTitle(), QStringLiteral("About Quillet"));
        QCOMPARE(about->size(), QSize(500, 338));
        // Sections 0 to 2 are the first three lines: two empty ones, then the name with the
        // version. What follows them is not compared here.
        QCOMPARE(about->aboutText->text().section(QLatin1Char('\n'), 0, 2),
                 QStringLiteral("\n\nQuillet ") + QApplication::applicationVersion());
        // First launch: an empty file, and the fallback "0,0,1" applied.
        QVERIFY(QFile::exists(prefPath()));
        // The two flags come first and the speed last, the same layout that preferencesDialog()
        // later finds stored as "1,1,2".
        QCOMPARE(m_app->showDialogs, false);
        QCOMPARE(m_app->openFolderAfterRun, false);
        QCOMPARE(m_app->runSpeed, 1);

        // A click cannot dismiss the start-up window early.
        QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(about->isVisible());
        QVERIFY(!m_app->hasMainWindow());

        // The events are processed while waiting, so the window's timer can fire; 3 seconds leaves
        // twice the expected delay for a slow machine. hasMainWindow() stands first so that main()
        // is not used too early.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->hasMainWindow() && main()->isVisible(), 3000);
        QVERIFY(!about->isVisible());
        // The same window object serves later as the about box of the menu, and takes that title
        // at the hand-over.
        QCOMPARE(about->windowTitle(), QStringLiteral("Quilletについて"));
    }

    void mainWindowFrame()
    {
        QCOMPARE(main()->windowTitle(), QStringLiteral("Quillet"));
        QCOMPARE(main()->centralWidget()->size(), QSize(1160, 677));
        const Qt::WindowFlags flags = main()->windowFlags();
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        // Equal limits leave no room to resize the window.
        QCOMPARE(main()->minimumSize(), main()->maximumSize());
    }

    // The windows show the program's own icon, in every size drawn for it,
    // and name the desktop entry installed with it.
    void windowIcon()
    {
        const QList<QSize> sizes{{48, 48}, {128, 128}, {256, 256}};
        QCOMPARE(QApplication::windowIcon().availableSizes(), sizes);
        // A widget with no icon of its own answers with the application's, so these two checks
        // fail only if a window carries a different one.
        QCOMPARE(main()->windowIcon().availableSizes(), sizes);
        QCOMPARE(m_app->aboutWindow()->windowIcon().availableSizes(), sizes);
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(QUILLET_APP_ID));
    }

    void menusAtStartUp()
    {
        struct Item
        {
            QAction *action;
            QString text;
            QString shortcut;
            bool enabled;
        };
        // No folder has been taken in and nothing has been run, so the six commands from running
        // to resetting are off, while opening a folder, the edit commands and the rest are on.
        const Item items[] = {
            {menu().openAction, "フォルダを選択", "Ctrl+O", true},
            {menu().runAction, "変更仕分処理", "Ctrl+S", false},
            {menu().previewAction, "プレビュー", "Ctrl+P", false},
            {menu().undoRunAction, "変更仕分処理を元に戻す", "Ctrl+U", false},
            {menu().stopAction, "変更仕分処理を中止", "Esc", false},
            {menu().exportAction, "ファイル名を書き出す", "Ctrl+E", false},
            {menu().resetAction, "リセット", "Ctrl+D", false},
            {menu().aboutAction, "このソフトウエアについて", "", true},
            {menu().preferencesAction, "初期設定", "", true},
            {menu().quitAction, "終了", "Ctrl+Q", true},
            {menu().undoAction, "取り消し", "Ctrl+Z", true},
            {menu().cutAction, "カット", "Ctrl+X", true},
            {menu().copyAction, "コピー", "Ctrl+C", true},
            {menu().pasteAction, "ペースト", "Ctrl+V", true},
            {menu().clearAction, "クリア", "", true},
            {menu().chosenOnlyAction, "選択した項目だけ処理する", "", true},
            {menu().chooseByExtensionAction, "拡張子で選択…", "", true},
            {menu().homePageAction, "Pelloranホームページ", "", true},
            {menu().userGuideAction, "ユーザーガイド", "", true},
        };
        for (const Item &item : items) {
            QCOMPARE(item.action->text(), item.text);
            // toString() gives the portable form, such as "Ctrl+O", whatever the language of the
            // system; an action without a shortcut gives an empty string.
            QCOMPARE(item.action->shortcut().toString(), item.shortcut);
            QCOMPARE(item.action->isEnabled(), item.enabled);
        }
        QCOMPARE(withoutMnemonic(menu().fileMenu->title()), QStringLiteral("ファイル"));
        QCOMPARE(withoutMnemonic(menu().editMenu->title()), QStringLiteral("編集"));
        QCOMPARE(withoutMnemonic(menu().helpMenu->title()), QStringLiteral("ヘルプ"));
        // Separators are written as "-", so the comparison covers their place as well as the order
        // of the items, and fails on an extra item too.
        QStringList fileItems;
        for (QAction *a : menu().fileMenu->actions())
            fileItems << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(fileItems, (QStringList{"フォルダを選択", "変更仕分処理", "プレビュー", "変更仕分処理を元に戻す",
                                         "変更仕分処理を中止", "ファイル名を書き出す", "-",
                                         "リセット", "このソフトウエアについて", "初期設定", "終了"}));
    }

    void mainWindowAtStartUp()
    {
        MainWindow *w = main();
        QCOMPARE(displayBar(w).folderPathLabel()->text(), QStringLiteral("フォルダパス：-"));
        QCOMPARE(look::textColour(displayBar(w).folderPathLabel()), look::grey);
        QCOMPARE(runStatus(w).listedCount()->text(), QStringLiteral("変更前ファイル数：0"));
        QCOMPARE(runStatus(w).renamedCount()->text(), QStringLiteral("変更済ファイル数：0"));
        QCOMPARE(runStatus(w).foldersMadeCount()->text(), QStringLiteral("　作成フォルダ数：0"));
        QCOMPARE(runStatus(w).deletedCount()->text(), QStringLiteral("　削除ファイル数：0"));
        QCOMPARE(runStatus(w).statusLabel()->text(), QStringLiteral("ステータス：停止"));
        // The main window is on screen by now, so a false isVisible() is not merely due to a
        // window that has yet to be shown.
        QVERIFY(!runStatus(w).progressBar()->isVisible());
        QVERIFY(!runStatus(w).dropZone()->findChild<QWidget *>()->isVisible());
        QCOMPARE(runStatus(w).dropZone()->dropStatus(), 0);
        QVERIFY(!runStatus(w).runButton()->isEnabled());
        // The button is on although the menu's reset item is off at this point, as
        // menusAtStartUp() checks.
        QVERIFY(runStatus(w).resetButton()->isEnabled());
        for (QComboBox *p : displayBar(w).popups())
            QVERIFY(!p->isEnabled());
        QVERIFY(!runPage(w).stepTimer().isActive());
        // The pictures are found beside the program; a missing one is no picture.
        QVERIFY(!picture(QStringLiteral("step_on_1")).isNull());
        QVERIFY(picture(QStringLiteral("no_such_picture")).isNull());
        QCOMPARE(lists(w).sourceList()->geometry(), QRect(20, 20, 349, 550));
        QWidget *dropZone = runStatus(w).dropZone();
        // geometry() would be relative to the direct parent, so the zone's own corner is mapped to
        // the central widget to compare its place in the window.
        QCOMPARE(QRect(dropZone->mapTo(w->centralWidget(), QPoint(0, 0)), dropZone->size()), QRect(745, 20, 150, 150));
        QCOMPARE(panel(w).orderPopup()->mapTo(w->centralWidget(), QPoint(0, 0)), QPoint(840, 537));
    }

    void aboutBoxFromTheMenu()
    {
        AboutWindow *about = m_app->aboutWindow();
        menu().aboutAction->trigger();
        QVERIFY(about->isVisible());
        QVERIFY(main()->isVisible());
        QCOMPARE(about->windowTitle(), QStringLiteral("Quilletについて"));
        QVERIFY(about->aboutText->text().contains(QStringLiteral("Quillet ") + QApplication::applicationVersion()));

        QLabel *link = about->linkLabel;
        QCOMPARE(look::textColour(link), QColor(0, 0, 255));
        // The event is sent straight to the label, without moving the pointer, so the colour does
        // not depend on where the mouse happens to be.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(link, &enter);
        QCOMPARE(look::textColour(link), look::darkCyan);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QCOMPARE(look::textColour(link), QColor(0, 0, 255));

        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(link->text(), maker::siteAddress);
        // value(0) gives an empty address when nothing was opened, so that case fails the
        // comparison instead of reading past the list.
        QCOMPARE(m_desktop.opened.value(0), homePageUrl());
        QVERIFY(about->isVisible());

        // The same click at the same point left the window open during start-up; opened from the
        // menu, it closes it.
        QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(!about->isVisible());
    }

    // Every pixel of the about text is on show, the descenders of the last
    // line ("Copyright") too: as much ink as the same text drawn with room.
    void theAboutTextIsWhole()
    {
        QLabel *shown = m_app->aboutWindow()->aboutText;
        // A second label with the same text, font, alignment and width, but twice the height (140
        // for 70), so the lines fall alike and nothing is cut off at the bottom.
        QLabel roomy(shown->text());
        roomy.setFont(shown->font());
        roomy.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        roomy.resize(shown->width(), shown->height() * 2);
        // Counts the pixels that are both fairly opaque and dark. The alpha test is needed because
        // a fully transparent pixel has colour values of 0 and would otherwise pass for black.
        // grab() draws a label that is not on screen as well.
        const auto ink = [](QLabel *label) {
            const QImage image = label->grab().toImage();
            int dark = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    dark += qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 128;
            return dark;
        };
        // Without this, two blank pictures would count as equal.
        QVERIFY(ink(&roomy) > 0);
        QCOMPARE(ink(shown), ink(&roomy));
        QCOMPARE(shown->geometry(), QRect(10, 248, 480, 70));
    }

    void helpOpensThePagesShippedWithTheProgram()
    {
        // The about box test left the home page in this list, and the comparison below is of the
        // whole list.
        m_desktop.opened.clear();
        menu().homePageAction->trigger();
        menu().userGuideAction->trigger();
        QCOMPARE(m_desktop.opened, (QList<QUrl>{homePageUrl(), userGuideUrl()}));
        // Local files, found in the build tree beside the program.
        for (const QUrl &page : m_desktop.opened) {
            QVERIFY(page.isLocalFile());
            QVERIFY2(QFileInfo(page.toLocalFile()).isFile(), qPrintable(page.toLocalFile()));
        }
        QFile home(homePageUrl().toLocalFile());
        QVERIFY(home.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(home.readAll());
        QVERIFY(text.contains(QStringLiteral("バージョン ") + QApplication::applicationVersion()));
        QVERIFY(text.contains(QStringLiteral("userguide.html")));
        QVERIFY(!text.contains(QStringLiteral("@")));
        // Every picture and style sheet a page refers to is there.
        for (const QString &name : {QStringLiteral("index.html"), QStringLiteral("userguide.html")}) {
            QFile page(helpFolder() + QLatin1Char('/') + name);
            QVERIFY(page.open(QIODevice::ReadOnly));
            // The captured part may hold no colon and no "#", so addresses with a scheme and links
            // to an anchor are skipped; "userguide.html" is captured and looked for in the help
            // folder.
            static const QRegularExpression reference(QStringLiteral("(?:src|href)=\"([^\":#]+)\""));
            for (const auto &match : reference.globalMatch(QString::fromUtf8(page.readAll())))
                QVERIFY2(QFileInfo::exists(helpFolder() + QLatin1Char('/') + match.captured(1)),
                         qPrintable(name + QStringLiteral(": ") + match.captured(1)));
        }
    }

    void preferencesDialog()
    {
        menu().preferencesAction->trigger();
        PrefWindow *pref = m_app->prefWindow();
        QVERIFY(pref->isVisible());
        QCOMPARE(pref->windowTitle(), QStringLiteral("初期設定"));
        QCOMPARE(pref->speedPopup->currentText(), QStringLiteral("標準"));
        // Return and Escape press neither button.
        QTest::keyClick(pref, Qt::Key_Escape);
        QTest::keyClick(pref, Qt::Key_Return);
        QVERIFY(pref->isVisible());

        // The first box stands for showDialogs, the second for openFolderAfterRun, and the index
        // in the popup is the speed itself: index 2 is saved as runSpeed 2.
        pref->prefChecks[0]->setChecked(true);
        pref->prefChecks[1]->setChecked(true);
        pref->speedPopup->setCurrentIndex(2);
        // Button 1 accepts the changes; button 0, used further down, is "キャンセル".
        QTest::mouseClick(pref->prefButtons[1], Qt::LeftButton);
        QVERIFY(!pref->isVisible());
        QCOMPARE(m_app->showDialogs, true);
        QCOMPARE(m_app->openFolderAfterRun, true);
        QCOMPARE(m_app->runSpeed, 2);
        QCOMPARE(m_app->preferencesFile().value("pref", ""), QStringLiteral("1,1,2"));

        // Changes abandoned with "キャンセル" do not come back at the next showing.
        menu().preferencesAction->trigger();
        pref->prefChecks[0]->setChecked(false);
        pref->speedPopup->setCurrentIndex(0);
        QTest::mouseClick(pref->prefButtons[0], Qt::LeftButton);
        QCOMPARE(m_app->showDialogs, true);
        QCOMPARE(m_app->runSpeed, 2);
        menu().preferencesAction->trigger();
        QVERIFY(pref->prefChecks[0]->isChecked());
        QCOMPARE(pref->speedPopup->currentIndex(), 2);
        // Closes the dialog again, so that it is not left open for the next test.
        QTest::mouseClick(pref->prefButtons[0], Qt::LeftButton);
    }

    // Must stay last: it ends the application's event loop.
    void quitDuringARunAsksFirstAndWritesThePreferences()
    {
        main()->setLocked(true); // what a run does
        // The first quit is refused and the second agreed to, in the order the questions come.
        m_desktop.answers = {false, true};
        m_desktop.beeps = 0;
        bool stillRunning = false;
        // Neither quit happens here: the timers fire only once exec() below is processing events.
        QTimer::singleShot(0, m_app, [this] { menu().quitAction->trigger(); });
        QTimer::singleShot(100, m_app, [&] {
            // Reached only if the refused quit left the event loop going, which is what the flag
            // proves afterwards.
            stillRunning = true;
            menu().quitAction->trigger();
        });
        // A way out if the second quit does not end the loop: the exit code 1 then fails the
        // comparison with 0, where the test would otherwise hang.
        QTimer::singleShot(5000, m_app, [] { QCoreApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(stillRunning);
        // The list is not emptied beforehand, so a question asked by an earlier test would show up
        // here too.
        QCOMPARE(m_desktop.confirmations.size(), 2);
        QCOMPARE(m_desktop.confirmations[0].message, QStringLiteral("変更仕分処理を中止してもよいですか？"));
        QCOMPARE(m_desktop.confirmations[0].explanation,
                 QStringLiteral("処理の途中でアプリケーションを終了させると変更仕分けが完了しません。"));
        QCOMPARE(m_desktop.confirmations[0].action, QStringLiteral("終了する"));
        QCOMPARE(m_desktop.beeps, 2);
        // The values accepted in preferencesDialog(), not those abandoned there, as a line with
        // the name and a line with the value.
        QCOMPARE(readFile(prefPath()), QByteArray("pref\n1,1,2\n"));
    }

    void aQuitAskedByTheDesktopWritesThePreferences()
    {
        // Declared before the process, so it is destroyed after it: the folder is not removed
        // while the program may still be using it.
        QTemporaryDir home;
        const QString config = home.path() + QStringLiteral("/.config");
        // A pair the program is not asked about and Windows line breaks, to see what becomes of
        // both when the file is rewritten.
        writeFile(config + QStringLiteral("/.quillet_prefs"), "other\r\nkept\r\npref\r\n1,0,0\r\n");
        QProcess quillet;
        quillet.setProcessEnvironment(environmentWithHome(home.path()));
        quillet.start(QCoreApplication::applicationDirPath() + QStringLiteral("/quillet"), {});
        QVERIFY(quillet.waitForStarted());
        // Asked once it answers the desktop's quit: before, SIGTERM would
        // end it the system's way, without a word to the program.
        QVERIFY(QTest::qWaitFor([&] { return catchesSignal(quillet.processId(), SIGTERM); }, 20000));
        quillet.terminate();
        QVERIFY(quillet.waitForFinished(5000));
        // A process killed by the signal itself would be reported as CrashExit, so this shows that
        // the program ended on its own.
        QCOMPARE(quillet.exitStatus(), QProcess::NormalExit);
        // Written anew (with its own line breaks), every pair kept in order.
        QCOMPARE(readFile(config + QStringLiteral("/.quillet_prefs")), QByteArray("other\nkept\npref\n1,0,0\n"));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated code has to be included
// after it.
QUILLET_TEST_MAIN(StartupTest)
#include "test_startup.moc"
