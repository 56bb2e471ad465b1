// Whole runs with random folders and random settings, hostile texts
// included: whatever the settings, every file is still there exactly once
// (or in the trash when deleted on purpose), nothing outside the folder
// changes, the counters and the failure dialog tell the truth, and the plan
// of the run, made before it, foretold exactly the failures it had; undone,
// the run leaves the folder as it was.
//
// A fixed set of seeds runs by default. QUILLET_SEEDS=N runs N seeds from
// QUILLET_FIRST_SEED (default 1) and prints every failing seed; a failure
// replays with QUILLET_SEEDS=1 QUILLET_FIRST_SEED=<seed>.

#include "RunInvariants.h"

#include "core/run/RunPlan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>

#include <random>
#include <unistd.h>

using namespace testing;

namespace {

class Random
{
public:
    explicit Random(quint32 seed) : m_engine(seed) {}
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_engine); }
    bool chance(int percent) { return below(100) < percent; }
    template<typename T>
    const T &pick(const QList<T> &list) { return list[below(int(list.size()))]; }

private:
    std::mt19937 m_engine;
};

// Names a run might meet: spaces, several dots, no dot, non-ASCII, letter
// case, bytes that are not UTF-8 (Latin-1, stray bytes, and more of them
// than would fit were each made U+FFFD), and what the settings below will
// produce.
const QStringList namePatterns{
    QStringLiteral("IMG_%1.jpg"),    QStringLiteral("a b %1.txt"),   QStringLiteral("x.%1.tar.gz"),
    QStringLiteral("noext%1"),       QStringLiteral("日本語%1.png"), QStringLiteral("Case%1.TXT"),
    QStringLiteral("case%1.txt"),    QStringLiteral("photo%1.jpg"),  QStringLiteral("photo00%1.jpg"),
    QStringLiteral("00%1photo.jpg"), QStringLiteral("%1"),           QStringLiteral(".hidden%1"),
    QStringLiteral("name.%1."),      QStringLiteral("é%1.JPG"),      QStringLiteral("IMG_%1.png"),
    QStringLiteral("photo%1.txt"),   QStringLiteral("photo0%1.jpg"), QStringLiteral("IMG_%1"),
    fs::nameText("caf\xe9" "%1.jpg"), fs::nameText("\xff\xfe" "%1.png"),
    fs::nameText(QByteArray(100, '\xe9') + "%1.jpg"),
};

// Names that the settings below produce for other entries, so that
// renames and moves meet taken names.
const QStringList takenNames{
    QStringLiteral("a.jpg"),  QStringLiteral("a.png"),       QStringLiteral("b.jpg"),  QStringLiteral("b.JPG"),
    QStringLiteral("photo0.jpg"), QStringLiteral("photo1.jpg"), QStringLiteral("photo00.jpg"), QStringLiteral("0a.jpg"),
    QStringLiteral("a0.jpg"), QStringLiteral("a1.png"),      QStringLiteral("1a.jpg"), QStringLiteral("IMG_.jpg"),
};

const QStringList baseNames{QStringLiteral("photo"), QStringLiteral("photo"), QStringLiteral("photo"),
                            QStringLiteral("IMG_"), QStringLiteral("IMG_"), QString(), QStringLiteral("日本語"),
                            QStringLiteral(" sp ace"), QStringLiteral("A.B"), QStringLiteral("../x"),
                            QStringLiteral("a/b"), QStringLiteral(".."), QStringLiteral("."),
                            QString(300, QLatin1Char('x'))};
// Hostile texts are a few of each list, so that most runs also get far
// enough to meet taken names.
const QStringList afterTexts{QString(), QString(), QString(), QString(), QString(), QStringLiteral("_x"),
                             QStringLiteral("_x"), QStringLiteral("/"), QStringLiteral("..")};
const QStringList starts{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("-2"), QStringLiteral("abc"),
                         QStringLiteral("99999")};
const QStringList extensions{QString(), QStringLiteral("jpg"), QStringLiteral("jpg"), QStringLiteral("jpg"),
                             QStringLiteral("png"), QStringLiteral("png"), QStringLiteral("TXT"), QStringLiteral("tar.gz"),
                             QStringLiteral(".."), QStringLiteral("a/b"), QString(300, QLatin1Char('e'))};
const QStringList counts{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                         QStringLiteral("-1"), QStringLiteral("x")};
const QStringList deleteTexts{QString(), QStringLiteral("img"), QStringLiteral("a"), QStringLiteral("jpg"),
                              QStringLiteral("日本"), QStringLiteral("case1")};

} // namespace

class RandomRunsTest : public QObject
{
    Q_OBJECT

    FakeDesktop m_desktop;
    App *m_app = nullptr;
    MainWindow *w = nullptr;

    // A folder of random entries beside a sentinel folder, under `parent`.
    QString makeCase(Random &random, const QString &parent, quint32 seed)
    {
        const QString source = parent + QStringLiteral("/source");
        makeFolder(parent + QStringLiteral("/sentinel"), {{"keep.txt", "sentinel"}, {"sub/", ""}});
        QDir().mkpath(source);
        int marker = 0;
        const auto contents = [&](int size) {
            return QStringLiteral("MARK:%1-%2;").arg(seed).arg(++marker).toUtf8() + QByteArray(size, 'z');
        };
        QStringList files;
        const int entries = 4 + random.below(18);
        for (int i = 0; i < entries; ++i) {
            const int kind = random.below(11);
            const QString number = QString::number(random.below(6));
            if (kind < 6) {
                const QString name =
                    random.chance(40) ? random.pick(takenNames) : random.pick(namePatterns).arg(number);
                if (!fs::lookUp(source + QLatin1Char('/') + name).ok) {
                    writeFile(source + QLatin1Char('/') + name, contents(random.below(3000)));
                    files << name;
                }
            } else if (kind == 6) {
                QDir().mkpath(source + QStringLiteral("/dir") + number);
            } else if (kind == 7) {
                const QString folder = source + QStringLiteral("/full") + number;
                writeFile(folder + QStringLiteral("/inner") + number + QStringLiteral(".jpg"), contents(10));
                if (random.chance(50))
                    writeFile(folder + QStringLiteral("/deeper/x.txt"), contents(5));
            } else if (kind == 10) {
                // A folder that grouping by name or extension will meet,
                // holding a name that the moves will meet too.
                const QString folder = source + QLatin1Char('/') +
                                       random.pick(QStringList{QStringLiteral("jpg"), QStringLiteral("png"),
                                                               QStringLiteral("IMG_"), QStringLiteral("photo")});
                writeFile(folder + QStringLiteral("/IMG_") + number + QStringLiteral(".jpg"), contents(7));
            } else if (kind == 8 && !files.isEmpty()) {
                symlink(fs::nameBytes(random.pick(files)).constData(),
                        fs::nameBytes(source + QStringLiteral("/link") + number + QStringLiteral(".jpg")).constData());
            } else {
                QFile::link(random.chance(50) ? QStringLiteral("..") : QStringLiteral("../sentinel"),
                            source + QStringLiteral("/up") + number);
            }
        }
        return source;
    }

    void setUpPanel(Random &random)
    {
        // Renaming and numbering less often, a new extension more: names
        // then collide more often.
        const int odds[] = {35, 35, 60, 50, 40};
        for (int i = 0; i < 5; ++i)
            if (random.chance(odds[i]) && panel(w).checks()[i]->isEnabled())
                panel(w).checks()[i]->click();
        for (QComboBox *popup : panel(w).popups())
            if (popup->isEnabled())
                popup->setCurrentIndex(random.below(popup->count()));
        panel(w).newBaseField()->setText(random.pick(baseNames));
        panel(w).afterNumberField()->setText(random.pick(afterTexts));
        panel(w).startField()->setText(random.pick(starts));
        panel(w).extensionField()->setText(random.pick(extensions));
        panel(w).folderCountField()->setText(random.pick(counts));
        panel(w).deleteTextField()->setText(random.pick(deleteTexts));
        for (int i = random.below(6); i > 0; --i)
            panel(w).moreDigits();
        const QSignalBlocker column(displayBar(w).sortColumnPopup()), order(displayBar(w).sortOrderPopup());
        displayBar(w).sortColumnPopup()->setCurrentIndex(random.below(4));
        displayBar(w).sortOrderPopup()->setCurrentIndex(random.below(2));
        w->sortSourceList();
    }

    // One random case; what went wrong, empty when nothing did.
    QStringList runCase(quint32 seed)
    {
        Random random(seed);
        QTemporaryDir parent;
        // Qt's own removal cannot name entries that are not UTF-8.
        parent.setAutoRemove(false);
        const auto removed = qScopeGuard([&parent] { removeTree(QFile::encodeName(parent.path())); });
        const QString source = makeCase(random, parent.path(), seed);
        w->resetJob();
        m_desktop.cautions.clear();
        m_app->showDialogs = random.chance(30);
        m_desktop.answers = {true};
        takeIn(m_app, m_desktop, source);
        setUpPanel(random);
        // Some of the names this run will give are taken before it starts.
        const QStringList meant = invariants::planOf(w).newNames.values();
        for (int i = random.below(4); i > 0 && !meant.isEmpty(); --i) {
            const QString name = random.pick(meant);
            if (isOneComponent(name) && fs::nameBytes(name).size() < 250 && !fs::lookUp(source + QLatin1Char('/') + name).ok)
                writeFile(source + QLatin1Char('/') + name,
                          QStringLiteral("MARK:%1-taken%2;").arg(seed).arg(i).toUtf8());
        }
        takeIn(m_app, m_desktop, source);
        w->sortSourceList();

        invariants::emptyTrash();
        const invariants::DiskState before = invariants::diskState(source);
        const invariants::Plan plan = invariants::planOf(w);
        const RunPlan foretold = planRun(lists(w).sourceRows()->sharedRows(), w->settingsPanel().settings(), source);
        const QByteArrayList outside = invariants::outsideOf(parent.path());
        if (!runToEnd(w))
            return {QStringLiteral("the run never ended")};
        QStringList problems;
        const QStringList foretoldFailures = failedNames(foretold.failures);
        const QStringList failures = failedNames(runPage(w).run()->failures());
        if (foretoldFailures != failures)
            problems << QStringLiteral("the plan foretold the failures %1, the run had %2")
                            .arg(foretoldFailures.join(QLatin1Char('|')), failures.join(QLatin1Char('|')));
        const qint64 failed = invariants::failureCount(m_desktop, problems);
        problems += invariants::check(before, invariants::diskState(source), plan, w, failed, outside,
                                      invariants::outsideOf(parent.path()));
        // Undone, the folder is as it was before the run, to the inode.
        m_desktop.cautions.clear();
        m_desktop.answers = {true};
        if (m_app->menuBar().undoRunAction->isEnabled()) {
            m_app->menuBar().undoRunAction->trigger();
            if (!QTest::qWaitFor([this] { return !w->runInProgress(); }, 20000) || !waitForIntake(w))
                return problems << QStringLiteral("the undo never ended");
        }
        // Only the message that it is done may come, when dialogs are shown.
        for (const FakeDesktop::Asked &caution : std::as_const(m_desktop.cautions)) {
            if (caution.message != QStringLiteral("変更仕分処理を元に戻しました。") || !m_app->showDialogs)
                problems << QStringLiteral("undo: %1 %2").arg(caution.message, caution.details);
        }
        for (const QString &difference : invariants::differences(before, invariants::diskState(source)))
            problems << QStringLiteral("after undo, %1").arg(difference);
        if (invariants::outsideOf(parent.path()) != outside)
            problems << QStringLiteral("undo changed something outside the folder");
        return problems;
    }

private slots:
    void initTestCase()
    {
        w = startForRuns(m_app, m_desktop);
        QVERIFY(w);
    }

    void randomRunsLoseNothing()
    {
        const int seeds = qEnvironmentVariableIsSet("QUILLET_SEEDS") ? qEnvironmentVariableIntValue("QUILLET_SEEDS") : 60;
        const int first =
            qEnvironmentVariableIsSet("QUILLET_FIRST_SEED") ? qEnvironmentVariableIntValue("QUILLET_FIRST_SEED") : 1;
        QStringList failing;
        for (int seed = first; seed < first + seeds; ++seed) {
            const QStringList problems = runCase(quint32(seed));
            if (!problems.isEmpty()) {
                failing << QString::number(seed);
                qWarning().noquote() << "seed" << seed << ":" << problems.join(QStringLiteral("; "));
            }
        }
        qInfo().noquote() << seeds << "random cases," << failing.size() << "failing"
                          << (failing.isEmpty() ? QString() : QStringLiteral("(seeds ") + failing.join(' ') + ')');
        QVERIFY2(failing.isEmpty(), qPrintable(QStringLiteral("failing seeds: ") + failing.join(' ')));
    }
};

QUILLET_TEST_MAIN(RandomRunsTest)
#include "test_random_runs.moc"
