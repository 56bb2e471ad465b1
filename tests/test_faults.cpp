// Faults while a run works: entries deleted, renamed or created by someone
// else between two ticks, a folder that cannot be written, names too long
// for the file system or not valid UTF-8, a group folder swapped for a link,
// and quitting in the middle. Each run is checked with the same invariants
// as the random runs.

#include "RunInvariants.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>
#include <sys/stat.h>

using namespace testing;

namespace {

// Does `fault` once, just before tick number `tick` (from 0) that the
// window's step timer gives while its run is at `step`.
class TickFault : public QObject
{
public:
    TickFault(MainWindow *w, RunStep step, int tick, std::function<void()> fault)
        : m_driver(runPage(w).driver()), m_timer(&runPage(w).stepTimer()), m_step(step), m_tick(tick),
          m_fault(std::move(fault))
    {
        m_timer->installEventFilter(this);
    }
    ~TickFault() override
    {
        if (m_timer)
            m_timer->removeEventFilter(this);
    }

    bool done() const { return !m_fault; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer && m_fault && m_driver && m_driver->run()
            && m_driver->run()->step() == m_step && m_seen++ == m_tick) {
            const std::function<void()> fault = std::move(m_fault);
            m_fault = nullptr;
            fault();
        }
        return false;
    }

private:
    QPointer<RunDriver> m_driver; // gone with its window
    QPointer<QTimer> m_timer;
    RunStep m_step;
    int m_tick;
    int m_seen = 0;
    std::function<void()> m_fault;
};

// Does `fault` once, just before item `item` (from 0) of the step `step`
// of the window's next runs. Gone, it has waited for the run to end: the
// run's thread calls it until then, also when a failed check returns
// before the run is over.
class ItemFault
{
public:
    ItemFault(MainWindow *window, RunStep step, int item, std::function<void()> fault)
        : m_window(window), m_fault(std::move(fault))
    {
        runPage(window).setBeforeItem([this, step, item](RunStep now, int at) {
            if (now == step && at == item && m_fault)
                std::exchange(m_fault, nullptr)();
        });
    }
    ~ItemFault()
    {
        if (m_window)
            waitForRunEnd(m_window);
    }
    ItemFault(const ItemFault &) = delete;
    ItemFault &operator=(const ItemFault &) = delete;

    bool done() const { return !m_fault; }

private:
    QPointer<MainWindow> m_window; // gone with its application
    std::function<void()> m_fault;
};

} // namespace

class FaultsTest : public QObject
{
    Q_OBJECT

    FakeDesktop m_desktop;
    App *m_app = nullptr;
    MainWindow *w = nullptr;
    CaseFolders m_folders;
    QString m_source;
    invariants::DiskState m_before;
    invariants::Plan m_plan;
    QByteArrayList m_outside;

    // A new source folder of six marked photos beside the sentinel, taken
    // in with a new base name "photo" numbered from 1.
    void prepare(const QString &base = QStringLiteral("photo"))
    {
        const QString folder = m_folders.fresh({{"sentinel/keep.txt", "sentinel"}});
        m_source = folder + QStringLiteral("/source");
        for (int i = 1; i <= 6; ++i)
            writeFile(path(QStringLiteral("f%1.jpg").arg(i)), QStringLiteral("MARK:f%1;").arg(i).toUtf8());
        w->resetJob();
        m_desktop.cautions.clear();
        takeIn(m_app, m_desktop, m_source);
        panel(w).newBaseCheck()->click();
        panel(w).newBaseField()->setText(base);
        panel(w).startField()->setText(QStringLiteral("1"));
        snapshot();
    }

    void snapshot()
    {
        invariants::emptyTrash();
        m_before = invariants::diskState(m_source);
        m_plan = invariants::planOf(w);
        m_outside = invariants::outsideOf(QFileInfo(m_source).path());
    }

    QString path(const QString &name) const { return m_source + QLatin1Char('/') + name; }

    // What someone else did, told to the expectations.
    void forget(const QString &name)
    {
        for (auto it = m_before.entries.begin(); it != m_before.entries.end(); ++it) {
            if (it->top && it->name == QFile::encodeName(name)) {
                m_before.entries.erase(it);
                return;
            }
        }
    }
    void renamed(const QString &from, const QString &to)
    {
        for (invariants::Entry &e : m_before.entries) {
            if (e.top && e.name == QFile::encodeName(from))
                e.name = e.path = QFile::encodeName(to);
        }
    }
    void added(const QString &name)
    {
        invariants::DiskState now = invariants::diskState(m_source);
        for (auto it = now.entries.begin(); it != now.entries.end(); ++it)
            if (it->top && it->name == QFile::encodeName(name))
                m_before.entries.insert(it.key(), it.value());
    }

    // Runs to the end and returns the failure count (-1: no dialog),
    // checking the invariants.
    qint64 runAndCheck()
    {
        [&] { QVERIFY(runToEnd(w)); }();
        QStringList problems;
        const qint64 failed = invariants::failureCount(m_desktop, problems);
        problems += invariants::check(m_before, invariants::diskState(m_source), m_plan, w, failed, m_outside,
                                      invariants::outsideOf(QFileInfo(m_source).path()));
        [&] { QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; ")))); }();
        return failed;
    }

    // Every entry below a folder with what it holds, in name order.
    static QStringList contentsOf(const QString &folder)
    {
        QStringList out;
        for (const invariants::Entry &e : invariants::diskState(folder).entries)
            out << QString::fromUtf8(e.path + ' ' + e.digest.toHex());
        out.sort();
        return out;
    }

    static quint64 inodeOf(const QString &file)
    {
        struct stat st;
        return lstat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0;
    }

    // Deletes the file `name`, then makes a new file of that name (holding
    // "MARK:new;") with the inode the old one had, where the file system
    // gives a freed inode again: files are made beside it (ext4 gives each
    // the first inode free in its group, maybe one freed before) until one
    // has that inode, and the last one made takes the name. Whether it has
    // that inode.
    bool replaceTakingItsInode(const QString &name)
    {
        const quint64 inode = inodeOf(path(name));
        if (inode == 0 || !QFile::remove(path(name)))
            return false;
        QStringList made;
        while (made.size() < 10000 && (made.isEmpty() || inodeOf(made.last()) != inode)) {
            made << path(QStringLiteral("new%1.tmp").arg(made.size()));
            writeFile(made.last(), "MARK:new;");
        }
        const bool taken = inodeOf(made.last()) == inode;
        // The last one made takes the name, whichever inode it has.
        const bool named = QFile::rename(made.takeLast(), path(name));
        for (const QString &filler : std::as_const(made))
            QFile::remove(filler);
        return taken && named;
    }

    void deleteEveryJpg()
    {
        panel(w).deleteCheck()->click();
        panel(w).deleteTextField()->setText(QStringLiteral("jpg"));
        panel(w).deleteFieldPopup()->setCurrentIndex(1);
    }

    QStringList failedNames() const
    {
        QStringList names;
        for (const FakeDesktop::Asked &asked : m_desktop.cautions)
            for (const QString &line : asked.details.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                names << line.section(QStringLiteral("："), 0, 0);
        return names;
    }

private slots:
    void initTestCase()
    {
        w = startForRuns(m_app, m_desktop);
        QVERIFY(w);
    }

    // A test that failed with its run going leaves the next one no run.
    void cleanup()
    {
        if (w)
            endRunAndReset(m_app);
    }

    void entryDeletedByOthersBetweenTicks()
    {
        prepare();
        ItemFault fault(w, RunStep::Rename, 2, [this] {
            QVERIFY(QFile::remove(path(QStringLiteral("f4.jpg"))));
            forget(QStringLiteral("f4.jpg"));
        });
        QCOMPARE(runAndCheck(), 1);
        QVERIFY(fault.done());
        QCOMPARE(failedNames(), QStringList{QStringLiteral("f4.jpg")});
        QCOMPARE(listing(m_source), (QStringList{"photo1.jpg", "photo2.jpg", "photo3.jpg", "photo5.jpg", "photo6.jpg"}));
    }

    void entryRenamedByOthersBetweenTicks()
    {
        prepare();
        ItemFault fault(w, RunStep::Rename, 2, [this] {
            QVERIFY(QFile::rename(path(QStringLiteral("f4.jpg")), path(QStringLiteral("other.jpg"))));
            renamed(QStringLiteral("f4.jpg"), QStringLiteral("other.jpg"));
        });
        QCOMPARE(runAndCheck(), 1);
        QCOMPARE(readFile(path(QStringLiteral("other.jpg"))), QByteArray("MARK:f4;"));
    }

    void targetNameTakenBetweenTicks()
    {
        prepare();
        ItemFault fault(w, RunStep::Rename, 2, [this] {
            writeFile(path(QStringLiteral("photo4.jpg")), "MARK:intruder;");
            added(QStringLiteral("photo4.jpg"));
        });
        QCOMPARE(runAndCheck(), 1);
        QCOMPARE(readFile(path(QStringLiteral("photo4.jpg"))), QByteArray("MARK:intruder;"));
        QCOMPARE(readFile(path(QStringLiteral("f4.jpg"))), QByteArray("MARK:f4;"));
    }

    void aFolderThatCannotBeWritten()
    {
        prepare();
        deleteEveryJpg();
        snapshot();
        if (!setUnwritable(m_source, true))
            QSKIP("this file system cannot refuse writes to root");
        // Said once, up front: no run starts, nothing is tried.
        runStatus(w).runButton()->click();
        const bool running = w->runInProgress();
        setUnwritable(m_source, false);
        QVERIFY(!running);
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].message, QStringLiteral("フォルダに書き込めません。"));
        QCOMPARE(invariants::diskState(m_source).entries.size(), m_before.entries.size());
        QCOMPARE(listing(m_source).size(), 6);
    }

    void namesTooLongForTheFileSystem()
    {
        prepare(QString(300, QLatin1Char('x')));
        QCOMPARE(runAndCheck(), 6);
        QCOMPARE(runStatus(w).renamedCount()->text(), QStringLiteral("変更済ファイル数："));
    }

    // A name that is not UTF-8 is renamed like any other, its contents kept.
    void namesThatAreNotUtf8AreRenamedToo()
    {
        prepare();
        const QByteArray raw = QFile::encodeName(m_source) + "/\xff\xfe-raw.jpg";
        const int fd = open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(write(fd, "MARK:raw;", 9), ssize_t(9));
        close(fd);
        takeIn(m_app, m_desktop, m_source);
        snapshot();
        QCOMPARE(runAndCheck(), -1); // no failure dialog
        // Sorted after the names that are UTF-8, so numbered last.
        QCOMPARE(readFile(path(QStringLiteral("photo7.jpg"))), QByteArray("MARK:raw;"));
        QVERIFY(access(raw.constData(), F_OK) != 0);
    }

    void aGroupFolderSwappedForALinkIsNeverFollowed()
    {
        prepare();
        panel(w).makeFoldersCheck()->click();
        panel(w).groupingPopup()->setCurrentIndex(1); // a folder per extension: "jpg"
        snapshot();
        const QString sentinel = QFileInfo(m_source).path() + QStringLiteral("/sentinel");
        ItemFault fault(w, RunStep::MoveIntoFolders, 2, [&] {
            QVERIFY(QDir().rename(path(QStringLiteral("jpg")), path(QStringLiteral("moved-away"))));
            QVERIFY(QFile::link(sentinel, path(QStringLiteral("jpg"))));
            added(QStringLiteral("jpg"));
        });
        runAndCheck();
        QVERIFY(fault.done());
        QCOMPARE(listing(sentinel), QStringList{QStringLiteral("keep.txt")});
        QFile::remove(path(QStringLiteral("jpg")));
    }

    // The path taken in leads to another folder by the time the run
    // starts (two camera cards mounted at one place, a link put in its
    // place): the run touches neither folder and says why.
    void aFolderSwappedAfterIntakeIsLeftAlone_data()
    {
        QTest::addColumn<bool>("asLink");
        QTest::newRow("a link to another folder in its place") << true;
        QTest::newRow("another folder moved into its place") << false;
    }
    void aFolderSwappedAfterIntakeIsLeftAlone()
    {
        QFETCH(bool, asLink);
        prepare();
        deleteEveryJpg();
        const QString other = m_source + QStringLiteral(".other");
        for (int i = 1; i <= 6; ++i)
            writeFile(other + QStringLiteral("/f%1.jpg").arg(i), "MARK:other;");
        const QString original = m_source + QStringLiteral(".orig");
        QVERIFY(QDir().rename(m_source, original));
        QVERIFY(asLink ? QFile::link(other, m_source) : QDir().rename(other, m_source));
        const QStringList otherBefore = contentsOf(m_source);
        const QStringList originalBefore = contentsOf(original);

        m_desktop.cautions.clear();
        w->startRun();
        QVERIFY(!w->runInProgress());
        QCOMPARE(m_desktop.cautions.size(), 1);
        QCOMPARE(m_desktop.cautions[0].message, QStringLiteral("読み込んだフォルダが見つかりません。"));
        QCOMPARE(contentsOf(m_source), otherBefore);
        QCOMPARE(contentsOf(original), originalBefore);
        QCOMPARE(listing(original).size(), 6);
        if (asLink)
            QFile::remove(m_source);
    }

    // An entry replaced by another file of the same name after intake is
    // not the one listed: it is never deleted, renamed or moved, and is
    // reported once. The new file is written beside the old one and moved
    // over it (an inode of its own), or made after the old one is deleted,
    // when it takes the inode the old one had (as ext4 gives it) and only
    // its birth time tells it apart.
    void anEntryReplacedAfterIntakeIsLeftAlone_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("name"); // the entry's name when it is replaced
        QTest::addColumn<bool>("sameInode");
        for (const bool sameInode : {false, true}) {
            const char *how = sameInode ? ", its inode taken again" : "";
            QTest::addRow("before the deletion by date%s", how) << QString() << true << "f3.jpg" << sameInode;
            QTest::addRow("before its rename%s", how) << QStringLiteral("rename") << false << "f3.jpg" << sameInode;
            QTest::addRow("before its move into a folder%s", how)
                << QStringLiteral("move") << false << "photo3.jpg" << sameInode;
        }
    }
    void anEntryReplacedAfterIntakeIsLeftAlone()
    {
        QFETCH(QString, step);
        QFETCH(bool, deleting);
        QFETCH(QString, name);
        QFETCH(bool, sameInode);
        prepare();
        if (deleting) {
            panel(w).deleteCheck()->click();
            panel(w).deleteFieldPopup()->setCurrentIndex(2); // the date
            panel(w).deleteTextField()->setText(lists(w).sourceRows()->row(0).createdText());
        }
        panel(w).makeFoldersCheck()->click();
        panel(w).groupingPopup()->setCurrentIndex(1); // a folder per extension
        bool inodeTaken = false;
        const auto replace = [this, name, sameInode, &inodeTaken] {
            if (sameInode) {
                inodeTaken = replaceTakingItsInode(name);
                return;
            }
            writeFile(path(QStringLiteral("new.tmp")), "MARK:new;");
            QVERIFY(QFile::remove(path(name)));
            QVERIFY(QDir(m_source).rename(QStringLiteral("new.tmp"), name));
        };
        std::unique_ptr<ItemFault> fault;
        if (step.isEmpty())
            replace();
        else
            fault = std::make_unique<ItemFault>(
                w, step == QLatin1String("rename") ? RunStep::Rename : RunStep::MoveIntoFolders, 2, replace);
        QVERIFY(runToEnd(w));
        QVERIFY(!fault || fault->done());
        QCOMPARE(failedNames(), QStringList{name});
        QCOMPARE(readFile(path(name)), QByteArray("MARK:new;"));
        // The others were handled as set up.
        if (deleting)
            QCOMPARE(listing(m_source), QStringList{name});
        else
            QCOMPARE(listing(path(QStringLiteral("jpg"))), (QStringList{"photo1.jpg", "photo2.jpg", "photo4.jpg", "photo5.jpg", "photo6.jpg"}));
        if (sameInode && !inodeTaken)
            QSKIP("this file system gave the new file an inode of its own (ext4 gives it the freed one)");
    }

    // The folder of a group not yet moved into, swapped for a link to
    // outside before its first move: nothing goes through the link.
    void aLaterGroupFolderSwappedForALinkIsNeverFollowed()
    {
        prepare();
        for (int i = 1; i <= 3; ++i)
            writeFile(path(QStringLiteral("g%1.png").arg(i)), QStringLiteral("MARK:g%1;").arg(i).toUtf8());
        takeIn(m_app, m_desktop, m_source);
        panel(w).makeFoldersCheck()->click();
        panel(w).groupingPopup()->setCurrentIndex(1); // "jpg" and "png"
        snapshot();
        const QString sentinel = QFileInfo(m_source).path() + QStringLiteral("/sentinel");
        ItemFault fault(w, RunStep::MoveIntoFolders, 0, [&] {
            QVERIFY(QDir().rename(path(QStringLiteral("png")), path(QStringLiteral("png-away"))));
            QVERIFY(QFile::link(sentinel, path(QStringLiteral("png"))));
            added(QStringLiteral("png"));
        });
        QCOMPARE(runAndCheck(), 3);
        QVERIFY(fault.done());
        QCOMPARE(listing(sentinel), QStringList{QStringLiteral("keep.txt")});
        QCOMPARE(listing(path(QStringLiteral("png-away"))), QStringList());
        QCOMPARE(failedNames(), (QStringList{"photo7.png", "photo8.png", "photo9.png"}));
        QFile::remove(path(QStringLiteral("png")));
    }

    // The same entry, but its date is no longer the one the deletion by
    // date matched: it stays, reported.
    void anEntryWhoseDateChangedIsNotDeletedByTheOldDate()
    {
        prepare();
        panel(w).deleteCheck()->click();
        panel(w).deleteFieldPopup()->setCurrentIndex(2); // the date
        panel(w).deleteTextField()->setText(lists(w).sourceRows()->row(0).createdText());
        // Made, as far as the date tells, in 2001.
        const struct timespec times[2] = {{978307200, 0}, {978307200, 0}};
        QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(path(QStringLiteral("f3.jpg"))).constData(), times, 0), 0);
        QVERIFY(runToEnd(w));
        QCOMPARE(failedNames(), QStringList{QStringLiteral("f3.jpg")});
        QCOMPARE(listing(m_source), QStringList{QStringLiteral("f3.jpg")});
        QCOMPARE(runStatus(w).deletedCount()->text(), QStringLiteral("　削除ファイル数：5"));
    }

    // A group folder moved out of the folder while entries are being moved
    // into it: nothing more follows it outside; those moves fail, reported.
    void aGroupFolderMovedOutReceivesNoMore()
    {
        prepare();
        panel(w).makeFoldersCheck()->click();
        panel(w).groupingPopup()->setCurrentIndex(1); // "jpg"
        const QString outside = QFileInfo(m_source).path() + QStringLiteral("/moved-out");
        ItemFault fault(w, RunStep::MoveIntoFolders, 2, [&] { QVERIFY(QDir().rename(path(QStringLiteral("jpg")), outside)); });
        QVERIFY(runToEnd(w));
        QVERIFY(fault.done());
        QCOMPARE(listing(outside), (QStringList{"photo1.jpg", "photo2.jpg"}));
        QCOMPARE(listing(m_source), (QStringList{"photo3.jpg", "photo4.jpg", "photo5.jpg", "photo6.jpg"}));
        QCOMPARE(failedNames(), (QStringList{"photo3.jpg", "photo4.jpg", "photo5.jpg", "photo6.jpg"}));
    }

    // While the user is asked whether to stop, the run waits at the item it
    // has reached, whatever the speed; "キャンセル" goes on from there.
    void aQuitQuestionHoldsTheRun_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("step");
        QTest::newRow("standard, collecting") << 1 << 1;
        QTest::newRow("fast, renaming") << 2 << 2;
    }
    void aQuitQuestionHoldsTheRun()
    {
        QFETCH(int, speed);
        QFETCH(int, step);
        prepare();
        m_app->runSpeed = static_cast<RunSpeed>(speed);
        bool waited = false;
        m_desktop.answers = {false};
        m_desktop.whileAsked = [&] {
            const int item = runPage(w).run()->position();
            const QStringList names = listing(m_source);
            QTest::qWait(300);
            QVERIFY(!runPage(w).stepTimer().isActive());
            QCOMPARE(runPage(w).run()->position(), item);
            QCOMPARE(listing(m_source), names);
            waited = true;
        };
        // A quit comes between two ticks; at the fastest speed a tick does
        // the whole of so small a step, so it comes before the step.
        TickFault fault(w, static_cast<RunStep>(step), speed == 2 ? 0 : 2,
                        [this] { m_app->menuBar().quitAction->trigger(); });
        QCOMPARE(runAndCheck(), qint64(-1));
        m_desktop.whileAsked = nullptr;
        m_app->runSpeed = FastSpeed;
        QVERIFY(waited);
        QCOMPARE(listing(m_source),
                 (QStringList{"photo1.jpg", "photo2.jpg", "photo3.jpg", "photo4.jpg", "photo5.jpg", "photo6.jpg"}));
    }

    // A quit confirmed in the middle of a run ends the program there; a
    // new start finds every file and can run again.
    void quitInTheMiddleAndStartAgain()
    {
        prepare();
        bool quitAsked = false;
        m_desktop.answers = {true};
        // One item a tick, so that the quit comes in the middle of a step.
        m_app->runSpeed = StandardSpeed;
        TickFault fault(w, RunStep::Rename, 3, [&] {
            m_app->menuBar().quitAction->trigger();
            // The program ends after this tick: no more ticks.
            runPage(w).stepTimer().stop();
            quitAsked = true;
        });
        w->startRun();
        QVERIFY(QTest::qWaitFor([&] { return quitAsked; }, 10000));
        QCOMPARE(m_desktop.confirmations.last().action, QStringLiteral("終了する"));
        delete m_app;
        w = nullptr;

        QStringList problems = invariants::check(m_before, invariants::diskState(m_source), m_plan, nullptr, -1,
                                                 m_outside, invariants::outsideOf(QFileInfo(m_source).path()));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        QCOMPARE(listing(m_source),
                 (QStringList{"f4.jpg", "f5.jpg", "f6.jpg", "photo1.jpg", "photo2.jpg", "photo3.jpg"}));

        w = startForRuns(m_app, m_desktop);
        QVERIFY(w);
        m_desktop.cautions.clear();
        takeIn(m_app, m_desktop, m_source);
        panel(w).newBaseCheck()->click();
        panel(w).newBaseField()->setText(QStringLiteral("photo"));
        panel(w).startField()->setText(QStringLiteral("1"));
        snapshot();
        runAndCheck();
        QCOMPARE(listing(m_source).size(), 6);
    }
};

QUILLET_TEST_MAIN(FaultsTest)
#include "test_faults.moc"
