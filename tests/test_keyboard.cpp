// The main window from the keyboard and through a screen reader: the Tab
// order, the keys each control answers, the menus' letters, the names a
// screen reader says and the labels tied to their controls.

#include "TestSupport.h"

#include "gui/app/MenuBar.h"
#include "gui/main/MainWindow.h"
#include "gui/widgets/FolderTreeList.h"
#include "gui/widgets/DropZone.h"
#include "gui/widgets/SourceList.h"
#include "gui/widgets/SplitterBar.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

using namespace testing;

namespace {

// Every control Tab visits, in the order it visits them.
const char *const tabOrder[] = {
    "dropZone",         "runButton",        "resetButton",        "newBaseCheck",    "newBaseField",
    "afterNumberField", "numberingCheck",   "positionPopup",      "digitArrows",     "startField",
    "newExtensionCheck", "extensionField",  "makeFoldersCheck",   "groupingPopup",   "folderCountField",
    "orderPopup",       "deleteCheck",      "deleteFieldPopup",   "deleteTextField", "deleteRelationPopup",
    "sourceList",       "splitterBar",      "resultList",         "displayPopup",    "sortColumnPopup",
    "sortOrderPopup",
};

// Controls that take another's place in the Tab order while they show: a
// run's result table shows where the result tree is.
const char *const standIns[][2] = {{"resultTable", "resultList"}};

QString accessibleName(QWidget *w)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

} // namespace

class KeyboardTest : public QObject
{
    Q_OBJECT

    FakeDesktop m_desktop;
    App *m_app = nullptr;
    MainWindow *w = nullptr;
    QTemporaryDir m_dirs;

    template <typename Control = QWidget>
    Control *named(const char *name) const
    {
        auto *c = w->findChild<Control *>(QLatin1String(name));
        if (!c)
            qFatal("no control named %s", name);
        return c;
    }

    QString focusName() const
    {
        QWidget *f = QApplication::focusWidget();
        return f ? f->objectName() : QStringLiteral("(none)");
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // Every control of the Tab order, enabled, so that Tab skips none.
    void enableAll()
    {
        for (const char *name : tabOrder)
            named(name)->setEnabled(true);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dirs.isValid());
        makeFolder(m_dirs.filePath(QStringLiteral("photos")), {{"a.jpg", "1"}, {"b.jpg", "22"}});
        w = startForRuns(m_app, m_desktop);
        QVERIFY(w);
    }

    void init()
    {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    void theWindowOpensWithTheFocusOnTheDropZone()
    {
        // Space takes a folder in at once; no focus frame shows until a
        // key is pressed.
        QCOMPARE(focusName(), QStringLiteral("dropZone"));
    }

    void tabVisitsEveryControlInReadingOrder()
    {
        enableAll();
        named("dropZone")->setFocus(Qt::TabFocusReason);
        QStringList visited{focusName()};
        for (size_t i = 1; i < std::size(tabOrder); ++i) {
            press(Qt::Key_Tab);
            visited << focusName();
        }
        QStringList expected;
        for (const char *name : tabOrder)
            expected << QLatin1String(name);
        QCOMPARE(visited, expected);
        // From the last control Tab comes round to the first, and back.
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("dropZone"));
        press(Qt::Key_Backtab);
        QCOMPARE(focusName(), QStringLiteral("sortOrderPopup"));
        press(Qt::Key_Backtab);
        QCOMPARE(focusName(), QStringLiteral("sortColumnPopup"));
    }

    void aStandInTakesItsControlsPlaceInTheTabOrder()
    {
        enableAll();
        for (const auto &[standIn, control] : standIns) {
            QCOMPARE(accessibleName(named(standIn)), accessibleName(named(control)));
            // A run's table in place of the tree: Tab reaches it where it
            // reached the tree, and the tree again once the list is cleared.
            lists(w).resultPane()->showRunTable(nullptr, nullptr);
            named("splitterBar")->setFocus(Qt::TabFocusReason);
            press(Qt::Key_Tab);
            QCOMPARE(focusName(), QLatin1String(standIn));
            press(Qt::Key_Tab);
            QCOMPARE(focusName(), QStringLiteral("displayPopup"));
            press(Qt::Key_Backtab);
            QCOMPARE(focusName(), QLatin1String(standIn));
            lists(w).resultPane()->clearRows();
            QCOMPARE(focusName(), QLatin1String(control));
        }
    }

    void tabSkipsDisabledControls()
    {
        enableAll();
        named("positionPopup")->setEnabled(false);
        named("digitArrows")->setEnabled(false);
        named("numberingCheck")->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("startField"));
        m_app->resetJob();
    }

    void aClickLeavesTheFocusWhereItWas()
    {
        // The mouse works the check boxes, pop-ups and buttons without
        // taking the focus, so no focus frame appears under it.
        m_app->resetJob();
        QLineEdit *field = panel(w).deleteTextField();
        field->setEnabled(true);
        field->setFocus();
        QTest::mouseClick(panel(w).newExtensionCheck(), Qt::LeftButton, {}, QPoint(8, 10));
        QVERIFY(panel(w).newExtensionCheck()->isChecked());
        // The panel's own rule hands the cursor to the extension field.
        QCOMPARE(focusName(), QStringLiteral("extensionField"));
        QTest::mouseClick(runStatus(w).resetButton(), Qt::LeftButton);
        QVERIFY(!panel(w).newExtensionCheck()->isChecked());
        QVERIFY(QApplication::focusWidget() != runStatus(w).resetButton());
    }

    void spaceAndReturnOnTheDropZoneAskForTheChooser()
    {
        m_desktop.choosers = 0;
        m_desktop.chosenFolder.clear();
        DropZone *zone = runStatus(w).dropZone();
        zone->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        QCOMPARE(m_desktop.choosers, 1);
        press(Qt::Key_Return);
        QCOMPARE(m_desktop.choosers, 2);
        press(Qt::Key_Enter);
        QCOMPARE(m_desktop.choosers, 3);
        // Other keys do nothing.
        press(Qt::Key_A);
        QCOMPARE(m_desktop.choosers, 3);

        // Return takes a folder in, as a click and the chooser do.
        m_desktop.chosenFolder = m_dirs.filePath(QStringLiteral("photos"));
        zone->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
        QVERIFY(waitForIntake(w));
        QCOMPARE(sourceNames(w), (QStringList{"a.jpg", "b.jpg"}));

        // A screen reader presses it the same way.
        m_desktop.chosenFolder.clear();
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(zone);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Button);
        QVERIFY(a->actionInterface());
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(m_desktop.choosers, 5);
    }

    void spaceTicksACheckBoxWhichKeepsTheFocus()
    {
        m_app->resetJob();
        QCheckBox *folders = panel(w).makeFoldersCheck();
        folders->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        QVERIFY(folders->isChecked());
        // The count field can take text, but a user on the keyboard stays
        // where Tab brought them.
        QVERIFY(panel(w).folderCountField()->isEnabled());
        QCOMPARE(focusName(), QStringLiteral("makeFoldersCheck"));
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("groupingPopup"));
        // Arrows choose in a pop-up.
        press(Qt::Key_Down);
        QCOMPARE(panel(w).groupingPopup()->currentIndex(), 1);
        QCOMPARE(focusName(), QStringLiteral("groupingPopup"));
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QCOMPARE(panel(w).groupingPopup()->currentIndex(), 3);
        QCOMPARE(panel(w).countUnitLabel()->text(), QStringLiteral("枚"));
        m_app->resetJob();
    }

    void arrowKeysChangeTheDigits()
    {
        m_app->resetJob();
        panel(w).newBaseCheck()->click();
        QWidget *arrows = panel(w).digitArrows();
        arrows->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        QCOMPARE(panel(w).digitsLabel()->text(), QStringLiteral("3"));
        press(Qt::Key_Down);
        QCOMPARE(panel(w).digitsLabel()->text(), QStringLiteral("2"));
        QCOMPARE(panel(w).preview()->text(), QStringLiteral("名称未設定ファイル00.xxx"));
        m_app->resetJob();
    }

    void returnPressesAButton()
    {
        testing::takeIn(m_app, m_desktop, m_dirs.filePath(QStringLiteral("photos")));
        QCOMPARE(lists(w).sourceRows()->rowCount(), 2);
        runStatus(w).resetButton()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
        QCOMPARE(lists(w).sourceRows()->rowCount(), 0);
    }

    void arrowKeysMoveTheBarBetweenTheLists()
    {
        const int before = lists(w).sourceList()->width();
        const int after = lists(w).resultPane()->width();
        lists(w).splitterBar()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Right);
        QCOMPARE(lists(w).sourceList()->width(), before + 10);
        QCOMPARE(lists(w).resultPane()->width(), after - 10);
        press(Qt::Key_Left);
        QCOMPARE(lists(w).sourceList()->width(), before);
        QCOMPARE(lists(w).resultPane()->width(), after);
    }

    void menusHaveLettersTheItemsKeepTheirTexts()
    {
        MenuBar &menu = m_app->menuBar();
        QCOMPARE(menu.fileMenu->title(), QStringLiteral("ファイル(&F)"));
        QCOMPARE(menu.editMenu->title(), QStringLiteral("編集(&E)"));
        QCOMPARE(menu.helpMenu->title(), QStringLiteral("ヘルプ(&H)"));
        for (QMenu *m : {menu.fileMenu, menu.editMenu, menu.helpMenu})
            for (QAction *a : m->actions())
                QVERIFY2(!a->text().contains(QLatin1Char('&')), qPrintable(a->text()));
        QCOMPARE(withoutMnemonic(menu.fileMenu->title()), QStringLiteral("ファイル"));

        // Alt+F opens the File menu.
        QTest::keyClick(w, Qt::Key_F, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return menu.fileMenu->isVisible(); }, 2000));
        menu.fileMenu->hide();
    }

    void everyControlHasANameOfItsOwn()
    {
        QStringList unnamed;
        QMap<QString, QString> seen; // name -> control
        QStringList twice;
        const auto check = [&](QWidget *c) {
            // Qt on Linux gives a pop-up's current item as its name and
            // names it through the label tied to it (below); the name set
            // on it is what Qt gives elsewhere.
            const QString name = qobject_cast<QComboBox *>(c) ? c->accessibleName() : accessibleName(c);
            if (name.trimmed().isEmpty())
                unnamed << c->objectName() + QLatin1Char('/') + QLatin1String(c->metaObject()->className());
            else if (seen.contains(name))
                twice << name;
            else
                seen.insert(name, c->objectName());
        };
        for (const char *name : tabOrder)
            check(named(name));
        // The digit arrows' two buttons, which the mouse presses.
        for (QAbstractButton *b : panel(w).digitArrows()->findChildren<QAbstractButton *>())
            check(b);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char(' '))));
        QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QLatin1Char(' '))));

        // No control Tab reaches in the window (pop-up lists are windows of
        // their own) is left out of the list.
        for (QWidget *c : w->centralWidget()->findChildren<QWidget *>()) {
            if (c->window() == w && (c->focusPolicy() & Qt::TabFocus))
                QVERIFY2(std::find_if(std::begin(tabOrder), std::end(tabOrder),
                                      [c](const char *n) { return c->objectName() == QLatin1String(n); })
                                     != std::end(tabOrder)
                                 || std::find_if(std::begin(standIns), std::end(standIns),
                                                 [c](const auto &s) { return c->objectName() == QLatin1String(s[0]); })
                                     != std::end(standIns),
                         qPrintable(c->objectName() + QLatin1Char('/') + QLatin1String(c->metaObject()->className())
                                    + QLatin1Char('/') + c->parentWidget()->objectName()));
        }

        // What each says, not just its caption.
        QCOMPARE(accessibleName(panel(w).newBaseCheck()), QStringLiteral("ファイル名を変更する"));
        QCOMPARE(accessibleName(panel(w).newExtensionCheck()), QStringLiteral("拡張子を変更する"));
        QCOMPARE(accessibleName(runStatus(w).dropZone()), QStringLiteral("フォルダを選択またはドロップ"));
        QCOMPARE(accessibleName(runStatus(w).stepLamps()), QStringLiteral("処理の段階"));
    }

    void labelsAreTiedToTheirControls()
    {
        const std::pair<const char *, const char *> pairs[] = {
            {"numberingLabel", "numberingCheck"}, {"positionLabel", "positionPopup"},
            {"digitsCaption", "digitArrows"},     {"startLabel", "startField"},
            {"extensionDot", "extensionField"},   {"folderNameLabel", "groupingPopup"},
            {"countUnitLabel", "folderCountField"}, {"orderLabel", "orderPopup"},
            {"conditionLabel", "deleteFieldPopup"}, {"contentLabel", "deleteTextField"},
            {"displayLabel", "displayPopup"},     {"sortLabel", "sortColumnPopup"},
        };
        for (const auto &[label, control] : pairs) {
            QVERIFY2(named<QLabel>(label)->buddy() == named(control), label);
            // A screen reader finds the caption through the control.
            const auto relations = QAccessible::queryAccessibleInterface(named(control))->relations(QAccessible::Label);
            QVERIFY2(std::any_of(relations.begin(), relations.end(),
                                 [&](const auto &r) { return r.first->object() == named(label); }),
                     label);
        }
        // Every field, check box and pop-up of the panel has a caption tied
        // to it, but for the two that follow another control on its line.
        QSet<QWidget *> captioned;
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->buddy())
                captioned.insert(l->buddy());
        for (QWidget *c : w->findChild<SettingsPanel *>()->tabStops())
            QVERIFY2(c == panel(w).afterNumberField() || c == panel(w).deleteRelationPopup() || captioned.contains(c),
                     qPrintable(c->objectName()));
    }
};

QUILLET_TEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
