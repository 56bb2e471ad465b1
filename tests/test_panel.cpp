// The settings panel as a user drives it: check boxes, pop-ups, typing and
// the digit arrows, and what the panel shows after each action.

#include "TestSupport.h"

#include "core/job/PanelRules.h"
#include "gui/widgets/Look.h"
#include "gui/main/MainWindow.h"
#include "gui/widgets/UpDownArrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <vector>

using namespace testing;

namespace {

// One row of the walk. Rows build on each other: a row states what the whole panel shows after its
// action, given all the rows before it, so adding, removing or moving a row changes what later
// rows must expect. The lists are compared as whole strings, so names need single spaces between
// them and the exact order the helpers produce.
struct Step
{
    // A verb, then the object name of a control, then a value, split at spaces, so a typed text
    // cannot itself hold a space. "up" and "down" stand alone and press the digit arrows; "open"
    // matches no verb, so its row checks the state before anything is touched.
    const char *action;
    // The controls enabled, in the panel's reading order.
    const char *enabled;
    // The labels beside the controls that are black; the others are grey.
    const char *blackLabels;
    // The field with the cursor, or "" when any.
    const char *focus;
    // The text of the count's unit label. It is compared even while the label is grey, which is
    // why the last rows still expect 枚 after folders are switched off.
    const char *unit;
    // The whole sample name, which also reveals state that no control shows directly, such as the
    // number of digits.
    const char *preview;
};

// One walk through the panel, from the state the window opens in.
const Step walk[] = {
    {"open",
     "newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck",
     "numberingLabel", "", "文字", "ファイル名.xxx"},
    {"check newBaseCheck",
     "newBaseField afterNumberField startField newBaseCheck newExtensionCheck makeFoldersCheck deleteCheck digitArrows",
     "digitsCaption digitsLabel startLabel startSuffix", "newBaseField", "文字", "名称未設定ファイル0.xxx"},
    {"type startField 7",
     "newBaseField afterNumberField startField newBaseCheck newExtensionCheck makeFoldersCheck deleteCheck digitArrows",
     "digitsCaption digitsLabel startLabel startSuffix", "startField", "文字", "名称未設定ファイル7.xxx"},
    {"type afterNumberField _a",
     "newBaseField afterNumberField startField newBaseCheck newExtensionCheck makeFoldersCheck deleteCheck digitArrows",
     "digitsCaption digitsLabel startLabel startSuffix", "afterNumberField", "文字", "名称未設定ファイル7_a.xxx"},
    {"up",
     "newBaseField afterNumberField startField newBaseCheck newExtensionCheck makeFoldersCheck deleteCheck digitArrows",
     "digitsCaption digitsLabel startLabel startSuffix", "", "文字", "名称未設定ファイル07_a.xxx"},
    {"uncheck newBaseCheck",
     "newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck",
     "numberingLabel", "", "文字", "ファイル名.xxx"},
    {"check numberingCheck",
     "startField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck positionPopup digitArrows",
     "numberingLabel positionLabel digitsCaption digitsLabel startLabel startSuffix", "", "文字", "07 ファイル名.xxx"},
    {"up",
     "startField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck positionPopup digitArrows",
     "numberingLabel positionLabel digitsCaption digitsLabel startLabel startSuffix", "", "文字", "007 ファイル名.xxx"},
    {"choose positionPopup 1",
     "startField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck positionPopup digitArrows",
     "numberingLabel positionLabel digitsCaption digitsLabel startLabel startSuffix", "", "文字", "ファイル名 007.xxx"},
    // Renaming switched on while numbering is already on: the position no
    // longer applies, so its pop-up is disabled too.
    {"check newBaseCheck",
     "newBaseField afterNumberField startField newBaseCheck newExtensionCheck makeFoldersCheck deleteCheck digitArrows",
     "digitsCaption digitsLabel startLabel startSuffix", "newBaseField", "文字", "名称未設定ファイル007_a.xxx"},
    {"uncheck newBaseCheck",
     "newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck",
     "numberingLabel", "", "文字", "ファイル名.xxx"},
    {"check numberingCheck",
     "startField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck positionPopup digitArrows",
     "numberingLabel positionLabel digitsCaption digitsLabel startLabel startSuffix", "", "文字", "ファイル名 007.xxx"},
    {"type startField 12345",
     "startField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck positionPopup digitArrows",
     "numberingLabel positionLabel digitsCaption digitsLabel startLabel startSuffix", "startField", "文字", "ファイル名 12345.xxx"},
    {"down",
     "startField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck positionPopup digitArrows",
     "numberingLabel positionLabel digitsCaption digitsLabel startLabel startSuffix", "", "文字", "ファイル名 12345.xxx"},
    {"type startField 4",
     "startField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck positionPopup digitArrows",
     "numberingLabel positionLabel digitsCaption digitsLabel startLabel startSuffix", "startField", "文字", "ファイル名 04.xxx"},
    {"down",
     "startField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck positionPopup digitArrows",
     "numberingLabel positionLabel digitsCaption digitsLabel startLabel startSuffix", "", "文字", "ファイル名 4.xxx"},
    {"down",
     "startField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck positionPopup digitArrows",
     "numberingLabel positionLabel digitsCaption digitsLabel startLabel startSuffix", "", "文字", "ファイル名 4.xxx"},
    {"up",
     "startField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck positionPopup digitArrows",
     "numberingLabel positionLabel digitsCaption digitsLabel startLabel startSuffix", "", "文字", "ファイル名 04.xxx"},
    {"up",
     "startField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck positionPopup digitArrows",
     "numberingLabel positionLabel digitsCaption digitsLabel startLabel startSuffix", "", "文字", "ファイル名 004.xxx"},
    {"up",
     "startField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck positionPopup digitArrows",
     "numberingLabel positionLabel digitsCaption digitsLabel startLabel startSuffix", "", "文字", "ファイル名 0004.xxx"},
    {"up",
     "startField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck positionPopup digitArrows",
     "numberingLabel positionLabel digitsCaption digitsLabel startLabel startSuffix", "", "文字", "ファイル名 00004.xxx"},
    {"up",
     "startField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck positionPopup digitArrows",
     "numberingLabel positionLabel digitsCaption digitsLabel startLabel startSuffix", "", "文字", "ファイル名 00004.xxx"},
    {"check newExtensionCheck",
     "startField extensionField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck positionPopup digitArrows",
     "numberingLabel positionLabel digitsCaption digitsLabel startLabel startSuffix extensionDot", "extensionField", "文字", "ファイル名 00004.xxx"},
    {"type extensionField jpg",
     "startField extensionField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck positionPopup digitArrows",
     "numberingLabel positionLabel digitsCaption digitsLabel startLabel startSuffix extensionDot", "extensionField", "文字", "ファイル名 00004.jpg"},
    {"uncheck numberingCheck",
     "extensionField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck",
     "numberingLabel extensionDot", "", "文字", "ファイル名.jpg"},
    {"uncheck newExtensionCheck",
     "newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck",
     "numberingLabel", "", "文字", "ファイル名.xxx"},
    {"check makeFoldersCheck",
     "folderCountField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck groupingPopup orderPopup",
     "numberingLabel folderNameLabel countUnitLabel orderLabel", "folderCountField", "文字", "ファイル名.xxx"},
    {"choose groupingPopup 1",
     "newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck groupingPopup orderPopup",
     "numberingLabel folderNameLabel orderLabel", "", "文字", "ファイル名.xxx"},
    {"choose groupingPopup 3",
     "folderCountField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck groupingPopup orderPopup",
     "numberingLabel folderNameLabel countUnitLabel orderLabel", "folderCountField", "枚", "ファイル名.xxx"},
    {"choose groupingPopup 2",
     "newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck groupingPopup orderPopup",
     "numberingLabel folderNameLabel orderLabel", "", "枚", "ファイル名.xxx"},
    {"choose groupingPopup 0",
     "folderCountField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck groupingPopup orderPopup",
     "numberingLabel folderNameLabel countUnitLabel orderLabel", "folderCountField", "文字", "ファイル名.xxx"},
    // With folders on, every change of the panel ends in the count field.
    {"check deleteCheck",
     "folderCountField deleteTextField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck groupingPopup orderPopup deleteFieldPopup deleteRelationPopup",
     "numberingLabel folderNameLabel countUnitLabel orderLabel conditionLabel contentLabel", "folderCountField", "文字", "ファイル名.xxx"},
    {"choose groupingPopup 3",
     "folderCountField deleteTextField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck groupingPopup orderPopup deleteFieldPopup deleteRelationPopup",
     "numberingLabel folderNameLabel countUnitLabel orderLabel conditionLabel contentLabel", "folderCountField", "枚", "ファイル名.xxx"},
    {"uncheck makeFoldersCheck",
     "deleteTextField newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck deleteFieldPopup deleteRelationPopup",
     "numberingLabel conditionLabel contentLabel", "", "枚", "ファイル名.xxx"},
    {"uncheck deleteCheck",
     "newBaseCheck numberingCheck newExtensionCheck makeFoldersCheck deleteCheck",
     "numberingLabel", "", "枚", "ファイル名.xxx"},
};

} // namespace

// One window serves all the tests, and Qt Test runs the slots in the order they are declared. The
// walk relies on the state the window opens in, so it has to stay ahead of the tests that change
// the panel; those later tests switch on what they need themselves.
class PanelTest : public QObject
{
    Q_OBJECT

    App *m_app = nullptr;
    // Set once in initTestCase; the helpers below read the panel through it, so they can be used
    // from then on.
    MainWindow *w = nullptr;

    // Every control of the panel the walk looks at, in reading order.
    std::vector<QWidget *> controls() const
    {
        // The order of the groups here fixes the order of the names in Step::enabled: fields,
        // check boxes, pop-ups, then the arrows. That is why startField stands before newBaseCheck
        // in the walk, and digitArrows last.
        const PanelPage page = panel(w);
        std::vector<QWidget *> all;
        for (QWidget *c : page.fields())
            all.push_back(c);
        for (QWidget *c : page.checks())
            all.push_back(c);
        for (QWidget *c : page.popups())
            all.push_back(c);
        // The pair of arrows counts as one control, enabled or disabled as a whole.
        all.push_back(page.digitArrows());
        return all;
    }

    // Finds a control by its object name and its widget class together, so asking for a QCheckBox
    // under a line edit's name finds nothing. Asking for a plain QWidget accepts any kind of
    // control, as the focus check does.
    template <typename Control>
    Control *named(const QString &name) const
    {
        auto *control = w->findChild<Control *>(name);
        // QVERIFY2 leaves the function around it with a bare return, which a function returning a
        // pointer does not allow; the lambda gives it a void function to leave.
        [&] { QVERIFY2(control, qPrintable(name)); }();
        return control;
    }

    // Carries out one action of the walk. Each branch first requires the control to be enabled, so
    // a row cannot pass by driving a control that a user could not reach.
    void perform(const QString &action)
    {
        const QStringList words = action.split(QLatin1Char(' '));
        const QString verb = words[0];
        if (verb == QLatin1String("check") || verb == QLatin1String("uncheck")) {
            auto *box = named<QCheckBox>(words[1]);
            QVERIFY(box->isEnabled());
            // The box must be in the opposite state beforehand: "uncheck" needs it checked,
            // "check" needs it clear. The click below merely toggles, so from the wrong state it
            // would do the reverse of what the row says.
            QCOMPARE(box->isChecked(), verb == QLatin1String("uncheck"));
            // A click rather than setChecked, so that the clicked signal is sent as it is for a
            // user.
            box->click();
        } else if (verb == QLatin1String("choose")) {
            auto *popup = named<QComboBox>(words[1]);
            QVERIFY(popup->isEnabled());
            // The value is a zero-based index into the pop-up: "choose groupingPopup 3" picks the
            // fourth choice, 指定数.
            popup->setCurrentIndex(words[2].toInt());
        } else if (verb == QLatin1String("type")) {
            auto *field = named<QLineEdit>(words[1]);
            QVERIFY(field->isEnabled());
            // The field takes the cursor as it would under a user's click; the rows that type
            // expect to find it there afterwards.
            field->setFocus();
            // With everything selected, the first key replaces the old text: typing 7 over the
            // start number 0 gives 7, not 07.
            field->selectAll();
            // A text beginning with an underscore is added to the end instead: end(false) moves
            // the cursor there and drops the selection.
            if (words[2].startsWith(QLatin1Char('_')))
                field->end(false);
            // Key by key, so the field's limits and the panel's updates act on each character, as
            // in real typing.
            QTest::keyClicks(field, words[2]);
        } else if (verb == QLatin1String("up") || verb == QLatin1String("down")) {
            // The buttons are told apart by their order among the children: the first is up, the
            // second down. Creating them in another order would swap the two verbs.
            const auto arrows = panel(w).digitArrows()->findChildren<QToolButton *>();
            QVERIFY(panel(w).digitArrows()->isEnabled());
            // Pressing past either end changes nothing. In the walk, 4 at two digits shows 04; one
            // "down" gives 4 and a second still gives 4. Four times "up" then leads to 00004 at
            // five digits, and a fifth leaves it there.
            arrows[verb == QLatin1String("up") ? 0 : 1]->click();
        }
    }

    // isEnabled is also false when a parent widget is disabled, so a control inside a disabled
    // group is left out here even if it was not disabled itself.
    QString enabledControls() const
    {
        QStringList names;
        for (QWidget *c : controls())
            if (c->isEnabled())
                names << c->objectName();
        return names.join(QLatin1Char(' '));
    }

    // Names the black labels in the order of ruleLabels. Grey ones are left out, and a label in
    // any third colour is listed with a question mark, so the comparison fails and the message
    // names it.
    QString blackLabels() const
    {
        QStringList names;
        for (QLabel *label : panel(w).ruleLabels()) {
            const QColor colour = look::textColour(label);
            if (colour == look::black)
                names << label->objectName();
            else if (colour != look::grey)
                names << label->objectName() + QStringLiteral("?");
        }
        return names.join(QLatin1Char(' '));
    }

private slots:
    // Qt Test runs this once before the tests, and when it fails the tests are not run, so they
    // need not check the window again.
    void initTestCase()
    {
        w = startQuillet(m_app);
        QVERIFY(w);
    }

    // Plays the rows in turn on the one window, with no reset between them, and compares
    // everything a row states before the next action changes it.
    void walkThroughThePanel()
    {
        for (const Step &step : walk) {
            const QString action = QString::fromUtf8(step.action);
            perform(action);
            // The object names are plain ASCII, so Latin-1 is enough here; the unit and the
            // preview below hold Japanese text and must be read as UTF-8.
            QVERIFY2(enabledControls() == QLatin1String(step.enabled),
                     qPrintable(action + QStringLiteral(": enabled ") + enabledControls()));
            QVERIFY2(blackLabels() == QLatin1String(step.blackLabels),
                     qPrintable(action + QStringLiteral(": black labels ") + blackLabels()));
            // An empty string begins with its terminating zero, so a row with no expected focus
            // skips the check. Otherwise the window has to be active, because focusWidget is null
            // while no window of the application has the keyboard.
            if (*step.focus)
                QVERIFY2(QApplication::focusWidget() == named<QWidget>(QLatin1String(step.focus)),
                         qPrintable(action + ": focus"));
            QCOMPARE(panel(w).countUnitLabel()->text(), QString::fromUtf8(step.unit));
            QCOMPARE(panel(w).preview()->text(), QString::fromUtf8(step.preview));
        }
        // Switching folders off keeps the grouping, disabled.
        QCOMPARE(panel(w).groupingPopup()->currentIndex(), 3);
        // Renaming locks numbering on; switching it off switches numbering off.
        panel(w).newBaseCheck()->click();
        // Numbering was off after the walk, so it is renaming that switched it on. Switching
        // renaming off clears it even if it was on before renaming: in the walk, numberingCheck
        // has to be checked again after newBaseCheck is unchecked.
        QVERIFY(panel(w).numberingCheck()->isChecked());
        panel(w).newBaseCheck()->click();
        QVERIFY(!panel(w).numberingCheck()->isChecked());
    }

    // A character is counted as the user sees it, never cut in half: a
    // character outside the BMP or a letter with its mark counts once.
    void numberFieldsRefuseASixthCharacter_data()
    {
        // "typed" arrives key by key, "pasted" in one piece after it; "shown" is what the field
        // holds at the end.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("sixth digit typed") << "123456" << "" << "12345";
        // Five characters but ten UTF-16 units, since each one is a surrogate pair; a limit of
        // five units would cut the third in half.
        QTest::newRow("five outside the BMP") << "" << "𠮷𠮷𠮷𠮷😀" << "𠮷𠮷𠮷𠮷😀";
        // Four digits and two more characters make six. The paste is refused as a whole, not
        // shortened to the one character that would still fit.
        QTest::newRow("sixth outside the BMP") << "1234" << "𠮷😀" << "1234";
        // Each letter is an e followed by a combining accent: ten units again, counted as five
        // characters.
        QTest::newRow("letters with marks") << "" << "e\u0301e\u0301e\u0301e\u0301e\u0301"
                                            << "e\u0301e\u0301e\u0301e\u0301e\u0301";
    }
    void numberFieldsRefuseASixthCharacter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        // Both number fields must be enabled before they can take keys: numbering enables the
        // start field, and folders grouped by the first choice enable the count field. setChecked
        // gives the same result whatever state the test before left behind.
        panel(w).numberingCheck()->setChecked(true);
        panel(w).makeFoldersCheck()->setChecked(true);
        panel(w).groupingPopup()->setCurrentIndex(0);
        // Positions in the reading order of the fields, where startField is third, after
        // newBaseField and afterNumberField, and the folder count field is fifth. A field added in
        // front of them shifts both numbers.
        for (int i : {2, 4}) {
            QLineEdit *field = panel(w).fields()[i];
            field->setFocus();
            field->selectAll();
            // Deletes the selected text, so that all five places are free and nothing from the
            // previous row counts towards the limit.
            field->del();
            QTest::keyClicks(field, typed);
            // Inserts at the cursor, which stands behind the typed keys, and goes through the
            // field's own limits, unlike setText on a field with a validator.
            field->insert(pasted);
            QCOMPARE(field->text(), shown);
        }
    }

    // The limit of five belongs to the number fields: the condition field must take all 21
    // characters of this text.
    void otherFieldsTakeLongTexts()
    {
        QLineEdit *name = panel(w).deleteTextField();
        panel(w).deleteCheck()->setChecked(true);
        // Focus is set after the box is checked, because with folders left on by the test before,
        // that change puts the cursor in the count field.
        name->setFocus();
        name->clear();
        QTest::keyClicks(name, QStringLiteral("a long condition text"));
        QCOMPARE(name->text(), QStringLiteral("a long condition text"));
    }

    // The pop-ups' choices, in the order whose index the preferences and the
    // run read: the relation "other than" reads 以外, never its homophone.
    void popupChoices_data()
    {
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QStringList>("choices");
        QTest::newRow("position") << "positionPopup" << QStringList{"ファイル名の前", "ファイル名の後"};
        QTest::newRow("grouping") << "groupingPopup" << QStringList{"ファイル名", "拡張子", "作成日", "指定数"};
        QTest::newRow("order") << "orderPopup"
                               << QStringList{"ファイル名変更後にフォルダへ移動", "フォルダ毎にファイル名を変更"};
        QTest::newRow("delete field") << "deleteFieldPopup" << QStringList{"ファイル名", "拡張子", "作成日"};
        QTest::newRow("delete relation") << "deleteRelationPopup"
                                         << QStringList{"のファイル", "以外", "を含む", "を含まない"};
    }

    // Comparing complete lists catches a missing, added, reworded or moved choice alike; a moved
    // one would give a stored index another meaning.
    void popupChoices()
    {
        QFETCH(QString, popup);
        QFETCH(QStringList, choices);
        QComboBox *box = named<QComboBox>(popup);
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        QCOMPARE(shown, choices);
    }

    void preview_data()
    {
        // "position" uses the indexes of the position pop-up: 0 puts the number before the name, 1
        // after it.
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("numbering");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("extensionOn");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("preview");
        QTest::newRow("nothing on") << false << false << 0 << 1 << "0" << false << "" << "ファイル名.xxx";
        QTest::newRow("number before") << false << true << 0 << 3 << "7" << false << "" << "007 ファイル名.xxx";
        QTest::newRow("number after") << false << true << 1 << 3 << "7" << false << "" << "ファイル名 007.xxx";
        // "digits" is a minimum width: 12345 at two digits is shown in full, while 7 at three
        // digits is padded to 007.
        QTest::newRow("wider than digits") << false << true << 0 << 2 << "12345" << false << "" << "12345 ファイル名.xxx";
        // A start text with no leading number counts as 0, here padded to two digits.
        QTest::newRow("not a number") << false << true << 0 << 2 << "ab" << false << "" << "00 ファイル名.xxx";
        // The digits at the front are used and the rest is dropped, so 3rd numbers from 3.
        QTest::newRow("leading number") << false << true << 1 << 1 << "3rd" << false << "" << "ファイル名 3.xxx";
        // The number goes between the new base and the text after it: 旅行, then 01, then -済, then
        // the new extension.
        QTest::newRow("replaced base") << true << true << 1 << 2 << "1" << true << "png" << "旅行01-済.png";
        // A new extension that is switched on but still empty leaves the sample's xxx in place, so
        // the preview does not end in a bare dot.
        QTest::newRow("extension on, empty") << false << false << 0 << 1 << "0" << true << "" << "ファイル名.xxx";
        QTest::newRow("extension typed") << false << false << 0 << 1 << "0" << true << "jpg" << "ファイル名.jpg";
        // The box decides, not the text: an extension typed earlier has no effect while the box is
        // off.
        QTest::newRow("extension typed, box off") << false << false << 0 << 1 << "0" << false << "jpg" << "ファイル名.xxx";
    }
    // Calls the naming rule directly with plain values, without the window, so a failure here
    // points to the rule and not to the panel's wiring.
    void preview()
    {
        QFETCH(bool, replace);
        QFETCH(bool, numbering);
        QFETCH(int, position);
        QFETCH(int, digits);
        QFETCH(QString, start);
        QFETCH(bool, extensionOn);
        QFETCH(QString, extension);
        QFETCH(QString, preview);
        PreviewInput in;
        in.replaceBase = replace;
        // Both texts are filled in for every row, so the rows without "replace" also show that
        // they are ignored while renaming is off.
        in.newBase = QStringLiteral("旅行");
        in.afterNumber = QStringLiteral("-済");
        in.numbering = numbering;
        in.position = static_cast<NumberPosition>(position);
        in.digits = digits;
        in.start = start;
        in.newExtension = extensionOn;
        in.extension = extension;
        QCOMPARE(namePreview(in), preview);
    }
};

QUILLET_TEST_MAIN(PanelTest)
#include "test_panel.moc"
