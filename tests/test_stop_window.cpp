// Stopping a run, or an undo, from the window: the File menu's command and
// Escape, on only while there is something to stop; the confirmation when
// the preferences ask for one ("キャンセル" goes on); what the window shows
// of a stopped run; the offer to undo it at once.

#include "TestSupport.h"

#include "core/journal/JournalReader.h"

#include <QMenu>

using namespace testing;

namespace {

// Letters enough for the rename step to last a few seconds at "標準".
QMap<QString, QByteArray> photos(int count)
{
    QMap<QString, QByteArray> entries;
    for (int i = 0; i < count; ++i)
        entries.insert(QStringLiteral("photo%1.jpg").arg(i, 4, 10, QLatin1Char('0')), QByteArray::number(i));
    return entries;
}

enum class StopBy { Menu, Escape };

} // namespace

Q_DECLARE_METATYPE(StopBy)

class StopWindowTest : public QObject
{
    Q_OBJECT

    FakeDesktop m_desktop;
    App *m_app = nullptr;
    MainWindow *w = nullptr;
    CaseFolders m_folders;

    QAction *stopItem() const { return m_app->menuBar().stopAction; }

    void stopBy(StopBy how)
    {
        if (how == StopBy::Menu)
            stopItem()->trigger();
        else
            QTest::keyClick(w, Qt::Key_Escape);
    }

    // Takes the folder in and starts renaming every entry to p1, p2, ...
    void startRenumbering(const QString &folder)
    {
        takeIn(m_app, m_desktop, folder);
        panel(w).newBaseCheck()->click();
        panel(w).newBaseField()->setText(QStringLiteral("p"));
        panel(w).startField()->setText(QStringLiteral("1"));
        w->startRun();
    }

    // Files named as the run names them.
    static int renamedOnDisk(const QString &folder)
    {
        int renamed = 0;
        for (const QString &name : listing(folder))
            renamed += name.startsWith(QLatin1Char('p')) && !name.startsWith(QStringLiteral("photo")) ? 1 : 0;
        return renamed;
    }

private slots:
    void initTestCase()
    {
        w = startForRuns(m_app, m_desktop);
        QVERIFY(w);
    }

    void init()
    {
        beginWindowCase(m_app, m_desktop, m_folders);
        m_app->runSpeed = StandardSpeed;
    }

    void cleanup()
    {
        endRunAndReset(m_app);
    }

    void cleanupTestCase()
    {
        delete m_app;
    }

    // Stopped from the menu or with Escape, asked first or not: the run
    // ends after the item in hand, the window shows what it did and the
    // folder as it is, and undo, offered at once, gives it back. Answered
    // "キャンセル", the question lets the run go on to its end.
    void stopsARunInProgress_data()
    {
        QTest::addColumn<StopBy>("how");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("stopAnswer");
        QTest::addColumn<bool>("undoAnswer");
        QTest::newRow("menu, not asked, undone") << StopBy::Menu << false << false << true;
        QTest::newRow("Escape, not asked, kept") << StopBy::Escape << false << false << false;
        QTest::newRow("menu, asked, stopped, undone") << StopBy::Menu << true << true << true;
        QTest::newRow("Escape, asked, cancelled") << StopBy::Escape << true << false << false;
    }
    void stopsARunInProgress()
    {
        QFETCH(StopBy, how);
        QFETCH(bool, asked);
        QFETCH(bool, stopAnswer);
        QFETCH(bool, undoAnswer);
        const QString folder = m_folders.fresh(photos(20));
        const QStringList before = listing(folder);
        QVERIFY(!stopItem()->isEnabled());
        QCOMPARE(stopItem()->shortcut(), QKeySequence(Qt::Key_Escape));
        m_app->showDialogs = asked;
        m_desktop.answers = asked ? QList<bool>{true, stopAnswer, undoAnswer} : QList<bool>{undoAnswer};
        startRenumbering(folder);
        QVERIFY(stopItem()->isEnabled());
        QVERIFY(QTest::qWaitFor([&] { return renamedOnDisk(folder) >= 3; }, 10000));
        stopBy(how);
        QVERIFY(QTest::qWaitFor([&] { return !w->runInProgress(); }, 20000));
        const bool stopped = !asked || stopAnswer;
        if (asked)
            QCOMPARE(m_desktop.confirmations.value(1).message, QStringLiteral("変更仕分処理を中止してもよいですか？"));
        QVERIFY(!stopItem()->isEnabled());
        if (!stopped) {
            QCOMPARE(runStatus(w).statusLabel()->text(), QStringLiteral("ステータス：完了"));
            QCOMPARE(renamedOnDisk(folder), 20);
            return;
        }
        const FakeDesktop::Asked offer = m_desktop.confirmations.constLast();
        QCOMPARE(offer.message, QStringLiteral("変更仕分処理を中止しました。"));
        QCOMPARE(offer.action, QStringLiteral("元に戻す"));
        QCOMPARE(offer.keep, QStringLiteral("そのまま"));
        if (!undoAnswer) {
            // Well before the 20 items a run at 10 a second would reach.
            const int renamed = renamedOnDisk(folder);
            QVERIFY2(renamed < 20, qPrintable(QString::number(renamed)));
            const std::optional<FoundRun> recorded = runToUndo(journalFolder());
            QVERIFY(recorded && recorded->run.stopped);
            QCOMPARE(runStatus(w).statusLabel()->text(), QStringLiteral("ステータス：中止しました"));
            QCOMPARE(invariantsCount(runStatus(w).renamedCount()), renamed);
            QVERIFY(m_app->menuBar().undoRunAction->isEnabled());
            QVERIFY(QTest::qWaitFor([&] { return !lists(w).resultList()->isReading(); }, 20000));
            // The tree shows the folder as the stop left it.
            const QAbstractItemModel *tree = lists(w).resultList()->model();
            QStringList shown;
            for (int row = 0; row < tree->rowCount(); ++row)
                shown << tree->index(row, 0).data().toString();
            for (const QString &name : listing(folder))
                QVERIFY2(shown.contains(name), qPrintable(name));
            return;
        }
        QVERIFY(QTest::qWaitFor([&] { return !w->runInProgress() && listing(folder) == before; }, 20000));
        QVERIFY(waitForIntake(w));
        QCOMPARE(sourceNames(w), before);
    }

    // Stopped before its first change, a run says it did nothing: every
    // counter reads 0 (not blank), and there is no undo to offer.
    void stopsARunBeforeItsFirstChange()
    {
        const QString folder = m_folders.fresh(photos(20));
        const QStringList before = listing(folder);
        m_app->runSpeed = SlowSpeed;
        startRenumbering(folder);
        stopItem()->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w->runInProgress(); }, 20000));
        QCOMPARE(runStatus(w).statusLabel()->text(), QStringLiteral("ステータス：中止しました"));
        for (const QLabel *counter :
             {runStatus(w).renamedCount(), runStatus(w).foldersMadeCount(), runStatus(w).deletedCount()})
            QVERIFY2(counter->text().endsWith(QStringLiteral("：0")), qPrintable(counter->text()));
        QVERIFY(m_desktop.confirmations.isEmpty());
        QCOMPARE(listing(folder), before);
    }

    // An undo stops the same way, and stays the one to undo: taken up
    // again, it gives the folder back whole.
    void stopsAnUndo()
    {
        const QString folder = m_folders.fresh(photos(6000));
        const QStringList before = listing(folder);
        m_app->runSpeed = FastSpeed;
        startRenumbering(folder);
        QVERIFY(QTest::qWaitFor([&] { return !w->runInProgress(); }, 20000));
        QCOMPARE(renamedOnDisk(folder), 6000);
        m_app->menuBar().undoRunAction->trigger();
        QVERIFY(QTest::qWaitFor([&] { return stopItem()->isEnabled(); }, 20000));
        stopItem()->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w->runInProgress(); }, 20000));
        QCOMPARE(runStatus(w).statusLabel()->text(), QStringLiteral("ステータス：中止しました"));
        QVERIFY(renamedOnDisk(folder) > 0);
        QVERIFY(waitForIntake(w));
        QVERIFY(m_app->menuBar().undoRunAction->isEnabled());
        m_app->menuBar().undoRunAction->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w->runInProgress() && listing(folder) == before; }, 20000));
        QVERIFY(waitForIntake(w));
        QVERIFY(!m_app->menuBar().undoRunAction->isEnabled());
    }

private:
    // The number a counter shows.
    static int invariantsCount(const QLabel *label)
    {
        return label->text().mid(label->text().indexOf(QStringLiteral("：")) + 1).remove(QLatin1Char(',')).toInt();
    }
};

QUILLET_TEST_MAIN(StopWindowTest)
#include "test_stop_window.moc"
