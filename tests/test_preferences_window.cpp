// The preferences file as Quillet starts and quits with it: whatever the
// file holds, the program starts, and what it cannot read is written back
// as something it can.

#include "TestSupport.h"

#include "gui/app/App.h"
#include "gui/dialogs/PrefWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>

using namespace testing;

class PreferencesWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { removePreferences(); }

    // Quillet starts and quits with a file of junk and with a missing
    // config folder alike.
    void startAndQuitWhateverTheFile()
    {
        for (const QByteArray &contents : {QByteArrayLiteral("\0\xff\x01junk\r\rpref\r\x80"), QByteArray()}) {
            if (contents.isEmpty())
                QDir(configFolder()).removeRecursively();
            else
                writeFile(prefPath(), contents);
            App app;
            app.start();
            app.saveOnQuit();
            QVERIFY(QFileInfo(prefPath()).isFile());
            if (!contents.isEmpty())
                QCOMPARE(readFile(prefPath()), QByteArrayLiteral("\0\xff\x01junk\n\npref\n\x80\n"));
        }
    }

    // A speed the program does not know shows as "標準" and is written back
    // as one it can read.
    void anUnknownSpeedBecomesStandard_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("above fast") << QByteArray("pref\n0,0,7\n") << QByteArray("pref\n0,0,1\n");
        QTest::newRow("negative") << QByteArray("pref\n1,0,-1\n") << QByteArray("pref\n1,0,1\n");
    }
    void anUnknownSpeedBecomesStandard()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        writeFile(prefPath(), stored);
        App app;
        app.start();
        QCOMPARE(app.runSpeed, 1);
        PrefWindow *pref = app.prefWindow();
        pref->show();
        QCOMPARE(pref->speedPopup->currentText(), QStringLiteral("標準"));
        QTest::mouseClick(pref->prefButtons[1], Qt::LeftButton);
        app.saveOnQuit();
        QCOMPARE(readFile(prefPath()), written);
    }

    // The list preferences are on unless a pair of their own says "0":
    // "閉じる" leaves a file without them as it was, writes what changed,
    // and the next start shows it.
    void theListPreferencesKeepPairsOfTheirOwn()
    {
        writeFile(prefPath(), "pref\n1,0,2\n");
        {
            App app;
            app.start();
            app.applyStoredPreferences();
            PrefWindow *pref = app.prefWindow();
            pref->show();
            QVERIFY(pref->dateTakenCheck->isChecked());
            QVERIFY(pref->naturalOrderCheck->isChecked());
            QTest::mouseClick(pref->prefButtons[1], Qt::LeftButton);
            app.saveOnQuit();
            QCOMPARE(readFile(prefPath()), QByteArray("pref\n1,0,2\n"));
        }
        {
            App app;
            app.start();
            app.applyStoredPreferences();
            PrefWindow *pref = app.prefWindow();
            pref->show();
            pref->naturalOrderCheck->setChecked(false);
            QTest::mouseClick(pref->prefButtons[1], Qt::LeftButton);
            QVERIFY(!app.listPreferences.naturalOrder);
            app.saveOnQuit();
            QCOMPARE(readFile(prefPath()), QByteArray("pref\n1,0,2\nnaturalOrder\n0\n"));
        }
        App app;
        app.start();
        app.applyStoredPreferences();
        QVERIFY(app.listPreferences.useDateTaken);
        QVERIFY(!app.listPreferences.naturalOrder);
        PrefWindow *pref = app.prefWindow();
        pref->show();
        QVERIFY(!pref->naturalOrderCheck->isChecked());
        // "キャンセル" keeps nothing of what was changed.
        pref->dateTakenCheck->setChecked(false);
        QTest::mouseClick(pref->prefButtons[0], Qt::LeftButton);
        QVERIFY(app.listPreferences.useDateTaken);
    }
};

QUILLET_TEST_MAIN(PreferencesWindowTest)
#include "test_preferences_window.moc"
