// Work done aside: beside the caller, one piece after another, its end told
// on the context's thread; a cancel drops what has not begun and stops what
// has, and nothing outlives its WorkAside.

#include "core/platform/WorkAside.h"

#include <QObject>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

class WorkAsideTest : public QObject
{
    Q_OBJECT

private slots:
    void piecesRunBesideInOrderAndTheirEndsComeHere()
    {
        WorkAside aside;
        QStringList done;
        QStringList told;
        QThread *doneOn = nullptr;
        QThread *toldOn = nullptr;
        QSemaphore go;
        aside.start([&] {
            go.tryAcquire(1, 5000);
            doneOn = QThread::currentThread();
            done << QStringLiteral("first");
        });
        aside.start([&] { done << QStringLiteral("second"); }, this, [&] {
            toldOn = QThread::currentThread();
            told << QStringLiteral("second");
        });
        // The caller goes on while the first piece waits.
        QVERIFY(aside.isBusy());
        QVERIFY(!aside.waitFor(std::chrono::milliseconds(1)));
        go.release();
        aside.wait();
        QVERIFY(!aside.isBusy());
        QCOMPARE(done, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        QVERIFY(doneOn != QThread::currentThread());
        // Told by the event loop, not before.
        QVERIFY(told.isEmpty());
        QTRY_COMPARE(told, QStringList{QStringLiteral("second")});
        QCOMPARE(toldOn, QThread::currentThread());
    }

    // A cancel drops the pieces not begun and tells the one under way to
    // stop; none of their ends is told, and a piece started after it runs.
    void aCancelDropsStopsAndForgets()
    {
        WorkAside aside;
        QSemaphore started;
        std::atomic<bool> stopped = false;
        bool dropped = true;
        int told = 0;
        aside.start(
            [&] {
                started.release();
                while (!aside.stopRequested())
                    QThread::yieldCurrentThread();
                stopped = true;
            },
            this, [&] { ++told; });
        aside.start([&] { dropped = false; }, this, [&] { ++told; });
        QVERIFY(started.tryAcquire(1, 5000));
        aside.cancel();
        aside.wait();
        QVERIFY(stopped);
        QVERIFY(dropped);

        bool ranAfter = false;
        aside.start([&] { ranAfter = !aside.stopRequested(); }, this, [&] { told += 100; });
        aside.wait();
        QVERIFY(ranAfter);
        QTRY_COMPARE(told, 100);
    }

    // A piece done before a cancel whose end is still on its way is not
    // told either.
    void anEndOnItsWayIsForgottenByACancel()
    {
        WorkAside aside;
        bool told = false;
        aside.start([] {}, this, [&] { told = true; });
        aside.wait();
        aside.cancel();
        QCoreApplication::processEvents();
        QVERIFY(!told);
    }

    // Its end waits for the piece under way, which is told to stop; what
    // was to come after is never called.
    void nothingOutlivesItsWorkAside()
    {
        auto aside = std::make_unique<WorkAside>();
        QSemaphore started;
        std::atomic<bool> finished = false;
        bool told = false;
        WorkAside *seen = aside.get();
        aside->start(
            [&, seen] {
                started.release();
                while (!seen->stopRequested())
                    QThread::yieldCurrentThread();
                finished = true;
            },
            this, [&] { told = true; });
        QVERIFY(started.tryAcquire(1, 5000));
        aside.reset();
        QVERIFY(finished);
        QCoreApplication::processEvents();
        QVERIFY(!told);
    }

    // A context that goes first takes the end posted to it along.
    void anEndForAContextThatIsGoneIsDropped()
    {
        WorkAside aside;
        bool told = false;
        auto context = std::make_unique<QObject>();
        aside.start([] {}, context.get(), [&] { told = true; });
        aside.wait();
        context.reset();
        QCoreApplication::processEvents();
        QVERIFY(!told);
    }
};

QTEST_GUILESS_MAIN(WorkAsideTest)
#include "test_work_aside.moc"
