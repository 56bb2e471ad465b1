// The real dialogs: the confirmation's captions and which answer each key
// gives; Qt's own texts in Japanese whatever the system locale.

#include "TestSupport.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

// Opens the real modal dialogs and answers them from inside their own event loops. Each test
// queues a zero-delay timer first and then makes the desktop() call, which holds the test until
// the dialog closes; the timer's callback finds the dialog as the active modal widget, reads or
// presses what it needs and closes it. Results travel back through captured locals or the call's
// return value, so they are checked after the call.
class DialogsTest : public QObject
{
    Q_OBJECT

    // Runs `answer` on the dialog once it is shown, then asks.
    bool confirmAnswering(const std::function<void(QMessageBox *)> &answer)
    {
        // Must be queued before confirm(), which does not return until the box is answered. The
        // retry covers a timer that fires before the box is active.
        QTimer::singleShot(0, this, [answer] {
            QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
            answer(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        });
        return desktop().confirm(nullptr, QStringLiteral("変更仕分処理を実行してもよいですか？"),
                                 QStringLiteral("実行した後でも「変更仕分処理を元に戻す」（Ctrl+U）で元に戻せます。"),
                                 QStringLiteral("実行する"));
    }

private slots:
    void captionsAndDefaultButton()
    {
        QStringList buttons;
        // Shows that the callback ran: a false answer alone could also come from a box that was
        // never examined.
        bool shown = false;
        const bool go = confirmAnswering([&](QMessageBox *box) {
            shown = true;
            QCOMPARE(box->icon(), QMessageBox::Warning);
            QCOMPARE(box->text(), QStringLiteral("変更仕分処理を実行してもよいですか？"));
            QCOMPARE(box->informativeText(), QStringLiteral("実行した後でも「変更仕分処理を元に戻す」（Ctrl+U）で元に戻せます。"));
            QCOMPARE(box->defaultButton()->text(), QStringLiteral("キャンセル"));
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            // Return presses the default button, here the cancelling one, so confirm() gives
            // false.
            QTest::keyClick(box, Qt::Key_Return);
        });
        QVERIFY(shown);
        QVERIFY(!go);
        // Button order follows the platform's layout, so sort first: キ (U+30AD) comes before 実
        // (U+5B9F).
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"キャンセル", "実行する"}));
    }

    void escapeAlsoCancels()
    {
        QVERIFY(!confirmAnswering([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); }));
    }

    void theActionButtonGoesOn()
    {
        QVERIFY(confirmAnswering([](QMessageBox *box) {
            // Found by caption, since the position in buttons() is not fixed.
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == QStringLiteral("実行する"))
                    b->click();
            }
        }));
    }

    void theFolderChooserSpeaksJapanese()
    {
        QString title;
        QStringList labels;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
            auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            title = chooser->windowTitle();
            // Copied out while the chooser is still open; rejecting it then makes chooseFolder()
            // return an empty path.
            labels << chooser->labelText(QFileDialog::LookIn) << chooser->labelText(QFileDialog::Accept)
                   << chooser->labelText(QFileDialog::Reject);
            chooser->reject();
        });
        QCOMPARE(desktop().chooseFolder(nullptr), QString());
        QCOMPARE(title, QStringLiteral("フォルダを選択"));
        QCOMPARE(labels, (QStringList{"アドレス:", "選択(&C)", "キャンセル"}));
    }

    void theFailureDialogAndTextMenusSpeakJapanese()
    {
        QStringList buttons;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            box->accept();
        });
        desktop().caution(nullptr, QStringLiteral("処理できなかった項目があります。"), QStringLiteral("失敗した項目：1 件"),
                          QStringLiteral("a.jpg：reason"));
        QVERIFY2(buttons.contains(QStringLiteral("詳細を表示...")), qPrintable(buttons.join(QLatin1Char('|'))));

        QLineEdit field;
        QStringList menu;
        // The caller owns this menu; declared after the field, it is freed before it.
        const std::unique_ptr<QMenu> standard(field.createStandardContextMenu());
        for (QAction *a : standard->actions())
            menu << a->text().section(QLatin1Char('\t'), 0, 0);
        // Qt may append the shortcut after a tab: "コピー(&C)\tCtrl+C" is compared as "コピー(&C)".
        QVERIFY2(menu.contains(QStringLiteral("コピー(&C)")), qPrintable(menu.join(QLatin1Char('|'))));
    }
};

QUILLET_TEST_MAIN(DialogsTest)
#include "test_dialogs.moc"
