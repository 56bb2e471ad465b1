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

using namespace testing;

namespace {

struct Step
{
    const char *action;
    // Enabled, in the panel's reading order: the six text fields, the five
    // check boxes, the five pop-ups, the digit arrows.
    const char *enabled;
    // Colour of the labels beside the controls: b black, g grey.
    const char *labels;
    // The focused field, or -1 when any.
    int focus;
    const char *unit;
    const char *preview;
};

// One walk through the panel, from the state the window opens in.
const Step walk[] = {
    {"open", "000000 11111 00000 0", "bggggggggggg", -1, "文字", "ファイル名.xxx"},
    {"check 0", "111000 10111 00000 1", "ggbbbbgggggg", 0, "文字", "名称未設定ファイル0.xxx"},
    {"type 2 7", "111000 10111 00000 1", "ggbbbbgggggg", 2, "文字", "名称未設定ファイル7.xxx"},
    {"type 1 _a", "111000 10111 00000 1", "ggbbbbgggggg", 1, "文字", "名称未設定ファイル7_a.xxx"},
    {"up", "111000 10111 00000 1", "ggbbbbgggggg", -1, "文字", "名称未設定ファイル07_a.xxx"},
    {"uncheck 0", "000000 11111 00000 0", "bggggggggggg", -1, "文字", "ファイル名.xxx"},
    {"check 1", "001000 11111 10000 1", "bbbbbbgggggg", -1, "文字", "07 ファイル名.xxx"},
    {"up", "001000 11111 10000 1", "bbbbbbgggggg", -1, "文字", "007 ファイル名.xxx"},
    {"choose 0 1", "001000 11111 10000 1", "bbbbbbgggggg", -1, "文字", "ファイル名 007.xxx"},
    // Renaming switched on while numbering is already on: the position no
    // longer applies, so its pop-up is disabled too.
    {"check 0", "111000 10111 00000 1", "ggbbbbgggggg", 0, "文字", "名称未設定ファイル007_a.xxx"},
    {"uncheck 0", "000000 11111 00000 0", "bggggggggggg", -1, "文字", "ファイル名.xxx"},
    {"check 1", "001000 11111 10000 1", "bbbbbbgggggg", -1, "文字", "ファイル名 007.xxx"},
    {"type 2 12345", "001000 11111 10000 1", "bbbbbbgggggg", 2, "文字", "ファイル名 12345.xxx"},
    {"down", "001000 11111 10000 1", "bbbbbbgggggg", -1, "文字", "ファイル名 12345.xxx"},
    {"type 2 4", "001000 11111 10000 1", "bbbbbbgggggg", 2, "文字", "ファイル名 04.xxx"},
    {"down", "001000 11111 10000 1", "bbbbbbgggggg", -1, "文字", "ファイル名 4.xxx"},
    {"down", "001000 11111 10000 1", "bbbbbbgggggg", -1, "文字", "ファイル名 4.xxx"},
    {"up", "001000 11111 10000 1", "bbbbbbgggggg", -1, "文字", "ファイル名 04.xxx"},
    {"up", "001000 11111 10000 1", "bbbbbbgggggg", -1, "文字", "ファイル名 004.xxx"},
    {"up", "001000 11111 10000 1", "bbbbbbgggggg", -1, "文字", "ファイル名 0004.xxx"},
    {"up", "001000 11111 10000 1", "bbbbbbgggggg", -1, "文字", "ファイル名 00004.xxx"},
    {"up", "001000 11111 10000 1", "bbbbbbgggggg", -1, "文字", "ファイル名 00004.xxx"},
    {"check 2", "001100 11111 10000 1", "bbbbbbbggggg", 3, "文字", "ファイル名 00004.xxx"},
    {"type 3 jpg", "001100 11111 10000 1", "bbbbbbbggggg", 3, "文字", "ファイル名 00004.jpg"},
    {"uncheck 1", "000100 11111 00000 0", "bgggggbggggg", -1, "文字", "ファイル名.jpg"},
    {"uncheck 2", "000000 11111 00000 0", "bggggggggggg", -1, "文字", "ファイル名.xxx"},
    {"check 3", "000010 11111 01100 0", "bggggggbbbgg", 4, "文字", "ファイル名.xxx"},
    {"choose 1 1", "000000 11111 01100 0", "bggggggbgbgg", -1, "文字", "ファイル名.xxx"},
    {"choose 1 3", "000010 11111 01100 0", "bggggggbbbgg", 4, "枚", "ファイル名.xxx"},
    {"choose 1 2", "000000 11111 01100 0", "bggggggbgbgg", -1, "枚", "ファイル名.xxx"},
    {"choose 1 0", "000010 11111 01100 0", "bggggggbbbgg", 4, "文字", "ファイル名.xxx"},
    // With folders on, every change of the panel ends in the count field.
    {"check 4", "000011 11111 01111 0", "bggggggbbbbb", 4, "文字", "ファイル名.xxx"},
    {"choose 1 3", "000011 11111 01111 0", "bggggggbbbbb", 4, "枚", "ファイル名.xxx"},
    {"uncheck 3", "000001 11111 00011 0", "bgggggggggbb", -1, "枚", "ファイル名.xxx"},
    {"uncheck 4", "000000 11111 00000 0", "bggggggggggg", -1, "枚", "ファイル名.xxx"},
};

} // namespace

class PanelTest : public QObject
{
    Q_OBJECT

    App *m_app = nullptr;
    MainWindow *w = nullptr;

    void perform(const QString &action)
    {
        const QStringList words = action.split(QLatin1Char(' '));
        const QString verb = words[0];
        if (verb == QLatin1String("check") || verb == QLatin1String("uncheck")) {
            QCheckBox *box = panel(w).checks()[words[1].toInt()];
            QVERIFY(box->isEnabled());
            QCOMPARE(box->isChecked(), verb == QLatin1String("uncheck"));
            box->click();
        } else if (verb == QLatin1String("choose")) {
            QComboBox *popup = panel(w).popups()[words[1].toInt()];
            QVERIFY(popup->isEnabled());
            popup->setCurrentIndex(words[2].toInt());
        } else if (verb == QLatin1String("type")) {
            QLineEdit *field = panel(w).fields()[words[1].toInt()];
            QVERIFY(field->isEnabled());
            field->setFocus();
            field->selectAll();
            if (words[2].startsWith(QLatin1Char('_')))
                field->end(false);
            QTest::keyClicks(field, words[2]);
        } else if (verb == QLatin1String("up") || verb == QLatin1String("down")) {
            const auto arrows = panel(w).digitArrows()->findChildren<QToolButton *>();
            QVERIFY(panel(w).digitArrows()->isEnabled());
            arrows[verb == QLatin1String("up") ? 0 : 1]->click();
        }
    }

    QString enabledState() const
    {
        QString s;
        for (QLineEdit *f : panel(w).fields())
            s += f->isEnabled() ? '1' : '0';
        s += ' ';
        for (QCheckBox *c : panel(w).checks())
            s += c->isEnabled() ? '1' : '0';
        s += ' ';
        for (QComboBox *p : panel(w).popups())
            s += p->isEnabled() ? '1' : '0';
        s += ' ';
        s += panel(w).digitArrows()->isEnabled() ? '1' : '0';
        return s;
    }

    QString labelColours() const
    {
        QString s;
        for (int i = 0; i < 12; ++i)
            s += look::textColour(panel(w).ruleLabels()[i]) == look::black ? 'b' : look::textColour(panel(w).ruleLabels()[i]) == look::grey ? 'g' : '?';
        return s;
    }

private slots:
    void initTestCase()
    {
        w = startQuillet(m_app);
        QVERIFY(w);
    }

    void walkThroughThePanel()
    {
        for (const Step &step : walk) {
            const QString action = QString::fromUtf8(step.action);
            perform(action);
            QVERIFY2(enabledState() == QLatin1String(step.enabled),
                     qPrintable(action + QStringLiteral(": enabled ") + enabledState()));
            QVERIFY2(labelColours() == QLatin1String(step.labels),
                     qPrintable(action + QStringLiteral(": labels ") + labelColours()));
            if (step.focus >= 0)
                QVERIFY2(QApplication::focusWidget() == panel(w).fields()[step.focus], qPrintable(action + ": focus"));
            QCOMPARE(panel(w).countUnitLabel()->text(), QString::fromUtf8(step.unit));
            QCOMPARE(panel(w).preview()->text(), QString::fromUtf8(step.preview));
        }
        // Switching folders off keeps the grouping, disabled.
        QCOMPARE(panel(w).groupingPopup()->currentIndex(), 3);
        // Renaming locks numbering on; switching it off switches numbering off.
        panel(w).newBaseCheck()->click();
        QVERIFY(panel(w).numberingCheck()->isChecked());
        panel(w).newBaseCheck()->click();
        QVERIFY(!panel(w).numberingCheck()->isChecked());
    }

    // A character is counted as the user sees it, never cut in half: a
    // character outside the BMP or a letter with its mark counts once.
    void numberFieldsRefuseASixthCharacter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("sixth digit typed") << "123456" << "" << "12345";
        QTest::newRow("five outside the BMP") << "" << "𠮷𠮷𠮷𠮷😀" << "𠮷𠮷𠮷𠮷😀";
        QTest::newRow("sixth outside the BMP") << "1234" << "𠮷😀" << "1234";
        QTest::newRow("letters with marks") << "" << "e\u0301e\u0301e\u0301e\u0301e\u0301"
                                            << "e\u0301e\u0301e\u0301e\u0301e\u0301";
    }
    void numberFieldsRefuseASixthCharacter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        panel(w).numberingCheck()->setChecked(true);
        panel(w).makeFoldersCheck()->setChecked(true);
        panel(w).groupingPopup()->setCurrentIndex(0);
        for (int i : {2, 4}) {
            QLineEdit *field = panel(w).fields()[i];
            field->setFocus();
            field->selectAll();
            field->del();
            QTest::keyClicks(field, typed);
            field->insert(pasted);
            QCOMPARE(field->text(), shown);
        }
    }

    void otherFieldsTakeLongTexts()
    {
        QLineEdit *name = panel(w).deleteTextField();
        panel(w).deleteCheck()->setChecked(true);
        name->setFocus();
        name->clear();
        QTest::keyClicks(name, QStringLiteral("a long condition text"));
        QCOMPARE(name->text(), QStringLiteral("a long condition text"));
    }

    void preview_data()
    {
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
        QTest::newRow("wider than digits") << false << true << 0 << 2 << "12345" << false << "" << "12345 ファイル名.xxx";
        QTest::newRow("not a number") << false << true << 0 << 2 << "ab" << false << "" << "00 ファイル名.xxx";
        QTest::newRow("leading number") << false << true << 1 << 1 << "3rd" << false << "" << "ファイル名 3.xxx";
        QTest::newRow("replaced base") << true << true << 1 << 2 << "1" << true << "png" << "旅行01-済.png";
        QTest::newRow("extension on, empty") << false << false << 0 << 1 << "0" << true << "" << "ファイル名.xxx";
        QTest::newRow("extension typed") << false << false << 0 << 1 << "0" << true << "jpg" << "ファイル名.jpg";
        QTest::newRow("extension typed, box off") << false << false << 0 << 1 << "0" << false << "jpg" << "ファイル名.xxx";
    }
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
