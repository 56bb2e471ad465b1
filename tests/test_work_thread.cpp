// The thread a driver has its work done on: a piece's end is told once, on
// the driver's thread, never while the piece is held, and never taken for
// the end of the next piece.

#include "gui/main/WorkThread.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

class WorkThreadTest : public QObject
{
    Q_OBJECT

private slots:
    void aPieceIsDoneBesideAndItsEndToldHere()
    {
        WorkThread thread;
        QThread *doneOn = nullptr;
        QThread *toldOn = nullptr;
        int told = 0;
        thread.start(
            [&] {
                doneOn = QThread::currentThread();
                return true;
            },
            [&](bool result) {
                toldOn = QThread::currentThread();
                told += result ? 1 : 100;
            });
        QVERIFY(thread.isWorking());
        QTRY_COMPARE(told, 1);
        QVERIFY(!thread.isWorking());
        QVERIFY(doneOn != QThread::currentThread());
        QCOMPARE(toldOn, QThread::currentThread());
    }

    // A hold waits for the piece under way; its end, posted meanwhile, is
    // told at release only, and a late copy of it does not end the next.
    void aHeldPieceIsToldAtReleaseOnly()
    {
        WorkThread thread;
        QSemaphore go;
        bool finished = false;
        QStringList told;
        thread.start(
            [&] {
                go.tryAcquire(1, 5000);
                finished = true;
                return true;
            },
            [&](bool) { told << QStringLiteral("first"); });
        go.release();
        thread.hold();
        QVERIFY(finished);
        QCoreApplication::processEvents();
        QVERIFY(told.isEmpty());
        QVERIFY(thread.isWorking());
        QVERIFY(thread.release());
        QCOMPARE(told, QStringList{QStringLiteral("first")});
        QVERIFY(!thread.release());

        // Held and let go before its posted end arrives: that end comes
        // while the next piece is under way and must leave it alone.
        thread.start([] { return true; }, [&](bool) { told << QStringLiteral("second"); });
        thread.hold();
        QVERIFY(thread.release());
        thread.start(
            [&] {
                go.tryAcquire(1, 5000);
                return true;
            },
            [&](bool) { told << QStringLiteral("third"); });
        QCoreApplication::processEvents();
        QCOMPARE(told, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        QVERIFY(thread.isWorking());
        go.release();
        QTRY_COMPARE(told.size(), 3);
        QCOMPARE(told.last(), QStringLiteral("third"));
    }

    void aDroppedPieceIsNeverTold()
    {
        WorkThread thread;
        bool done = false;
        bool told = false;
        thread.start(
            [&] {
                QThread::msleep(20);
                done = true;
                return true;
            },
            [&](bool) { told = true; });
        thread.drop();
        QVERIFY(done);
        QVERIFY(!thread.isWorking());
        QTest::qWait(20);
        QVERIFY(!told);
    }
};

QTEST_GUILESS_MAIN(WorkThreadTest)
#include "test_work_thread.moc"
