// The real confirmation dialog: its captions, and which answer each key gives.

#include "TestSupport.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

class DialogsTest : public QObject
{
    Q_OBJECT

    // Runs `answer` on the dialog once it is shown, then asks.
    bool confirmAnswering(const std::function<void(QMessageBox *)> &answer)
    {
        QTimer::singleShot(0, this, [answer] {
            QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
            answer(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        });
        return desktop().confirm(nullptr, QStringLiteral("変更仕分処理を実行してもよいですか？"),
                                 QStringLiteral("一度変更したファイル名やディレクトリを元に戻す事はできません。"),
                                 QStringLiteral("実行する"));
    }

private slots:
    void captionsAndDefaultButton()
    {
        QStringList buttons;
        bool shown = false;
        const bool go = confirmAnswering([&](QMessageBox *box) {
            shown = true;
            QCOMPARE(box->icon(), QMessageBox::Warning);
            QCOMPARE(box->text(), QStringLiteral("変更仕分処理を実行してもよいですか？"));
            QCOMPARE(box->informativeText(), QStringLiteral("一度変更したファイル名やディレクトリを元に戻す事はできません。"));
            QCOMPARE(box->defaultButton()->text(), QStringLiteral("キャンセル"));
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QVERIFY(shown);
        QVERIFY(!go);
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
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == QStringLiteral("実行する"))
                    b->click();
            }
        }));
    }
};

QUILLET_TEST_MAIN(DialogsTest)
#include "test_dialogs.moc"
