// Quillet's benchmark: folders of 1,000, 10,000 and 100,000 photos taken in,
// sorted, renamed, sorted into folders and shown as a tree through the real
// window, each figure beside a bare program doing the same work and beside
// perl's rename and mmv. Every figure is the median of three passes (each on
// folders of its own), so that the table stays steady. Prints one Markdown
// table; never fails on a time, only when the work itself went wrong.
//
//   quillet_bench [--passes=N] [size ...]

#include "gui/app/App.h"
#include "gui/app/MenuBar.h"
#include "gui/dialogs/ExportWindow.h"
#include "bench/BareWork.h"
#include "bench/Diagnostics.h"
#include "bench/Fixture.h"
#include "bench/Peers.h"
#include "tests/CardImage.h"
#include "bench/Report.h"
#include "bench/RunProbe.h"
#include "core/run/RunPlan.h"
#include "gui/models/SourceListModel.h"
#include "gui/platform/Desktop.h"
#include "core/platform/Heap.h"
#include "core/platform/NumberFormat.h"
#include "gui/main/MainWindow.h"
#include "gui/widgets/FolderTreeList.h"
#include "tests/WindowPages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <array>

#include <cstdio>
#include <functional>
#include <unistd.h>

using testing::displayBar;
using testing::lists;
using testing::panel;

namespace {

// Answers every question with yes, takes in the folder it is given and
// counts the dialogs that report a failure.
class SilentDesktop final : public Desktop
{
public:
    QString folder;
    int cautions = 0;

    bool ask(QWidget *, const QString &, const QString &, const QString &, const QString &) override { return true; }
    void caution(QWidget *, const QString &, const QString &, const QString &) override { ++cautions; }
    QString askText(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(QWidget *) override { return folder; }
    void beep() override {}
    bool openUrl(const QUrl &) override { return true; }
    void showFolder(const QString &) override {}
};

double timed(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

bench::PeakMemory peaks;

void sayMemory(const char *after)
{
    say(QStringLiteral("after ") + QLatin1String(after) + QStringLiteral(": ") + bench::memoryText()
        + QStringLiteral("; peak so far %1 MB, of Quillet's own work %2 MB")
              .arg(peaks.wholeMb(), 0, 'f', 0)
              .arg(peaks.quilletMb(), 0, 'f', 0));
}

// Work that went wrong makes the figures meaningless: the benchmark says so
// and ends with a failure, whatever the times.
int failures = 0;

void check(bool ok, const QString &what)
{
    if (!ok) {
        ++failures;
        say(QStringLiteral("failed: ") + what);
    }
}

// A new folder of photos, written to disk before anything is timed.
QString freshFolder(const QString &root, const QString &name, int count)
{
    const QString folder = root + QLatin1Char('/') + name;
    check(bench::makePhotos(folder, count), QStringLiteral("could not make ") + folder);
    sync();
    return folder;
}

// The folder of photos as it was made, for the next figure: making a new one
// of a million entries would take longer than most figures.
void restore(const QString &folder)
{
    check(bench::apart([&] { return bench::restorePhotos(folder); }).ok, QStringLiteral("could not put back ") + folder);
    sync();
}

// How a run sorts the entries into folders.
enum class Sorting { None, FolderPerExtension, FolderPerExtensionNumberedInEach };

// New base name "photo", numbers from 1 with five digits, extension
// "jpeg"; sorted into folders as `sorting` says.
void setUpPanel(MainWindow *w, Sorting sorting)
{
    panel(w).newBaseCheck()->click();
    panel(w).newBaseField()->setText(QStringLiteral("photo"));
    panel(w).startField()->setText(QStringLiteral("1"));
    for (int i = 0; i < 4; ++i)
        panel(w).moreDigits();
    panel(w).newExtensionCheck()->click();
    panel(w).extensionField()->setText(QStringLiteral("jpeg"));
    if (sorting == Sorting::None)
        return;
    panel(w).makeFoldersCheck()->click();
    panel(w).groupingPopup()->setCurrentIndex(1);
    panel(w).orderPopup()->setCurrentIndex(static_cast<int>(sorting == Sorting::FolderPerExtensionNumberedInEach
                                                                ? FolderOrder::NumberPerFolder
                                                                : FolderOrder::RenameThenMove));
}

MainWindow *startQuillet(App *app)
{
    app->start();
    QElapsedTimer clock;
    clock.start();
    while (!(app->hasMainWindow() && app->mainWindow()->isVisible()) && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return app->hasMainWindow() ? app->mainWindow() : nullptr;
}

struct Options
{
    std::vector<int> sizes{1000, 10000, 100000};
    int passes = 3;
    // Entries of the run on a camera card; none without --card.
    int cardSize = 0;
};

// quillet_bench [--passes=N] [--card=N] [size ...]
Options optionsFrom(const QStringList &arguments)
{
    Options options;
    std::vector<int> sizes;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(QStringLiteral("--passes="))) {
            options.passes = std::max(1, arguments[i].mid(9).toInt());
            continue;
        }
        if (arguments[i].startsWith(QStringLiteral("--card="))) {
            options.cardSize = std::max(0, arguments[i].mid(7).toInt());
            continue;
        }
        const int size = arguments[i].toInt();
        if (size > 0)
            sizes.push_back(size);
    }
    if (!sizes.empty())
        options.sizes = sizes;
    return options;
}

// What one pass over one folder size measured, in milliseconds.
struct PassFigures
{
    double intake = 0, bareListing = 0, intakeGap = 0;
    // From the list on show to the dates its photos were taken all in.
    double datesTaken = 0, datesTakenGap = 0;
    double plan = 0; // the preview's plan of run (b)
    std::array<double, 4> sort{}; // the worse direction of each column
    double sortGap = 0;           // the worst of every sort
    bench::RunFigures runA, runB;
    double runBPeakMb = 0;
    // The undo of run (b) through the window's command, to its last change.
    bench::Watched undoB;
    double undoBPeakMb = 0;
    bench::RunFigures runC; // (b) numbered again in each folder: its gaps only
    double bareRunA = 0, bareRunAChecked = 0, bareRunB = 0, bareRunBChecked = 0;
    double bareRenames = 0, bareRenamesChecked = 0, bareRenamesJournaled = 0, timerRenames = 0, perl = 0, mmv = 0;
    double tree = 0, bareTree = 0, treeGap = 0;
    double typeToSelect = 0; // a key that no name in the result tree begins with
    bench::Watched exportNew, exportOld; // "書き出し" of each list, clicked to written
};

// The pass whose `value` is the median of all passes: a figure and the times
// it came from stay together.
const PassFigures &medianOf(const std::vector<PassFigures> &passes, const std::function<double(const PassFigures &)> &value)
{
    std::vector<const PassFigures *> order;
    for (const PassFigures &pass : passes)
        order.push_back(&pass);
    std::sort(order.begin(), order.end(), [&](const PassFigures *x, const PassFigures *y) { return value(*x) < value(*y); });
    return *order[order.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // The program's own start: the same memory as Quillet.
    fs::setUpHeap();
    // Preferences and the Desktop go to a folder of our own, never the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    // The runs' journals and trash too.
    qputenv("XDG_STATE_HOME", (home.path() + QStringLiteral("/.local/state")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::WatchedApplication application(argc, argv);
    setUpApplication();
    const Options options = optionsFrom(QCoreApplication::arguments());
    const std::vector<int> &sizes = options.sizes;

    SilentDesktop desktop;
    setDesktop(&desktop);
    App *app = new App;
    MainWindow *w = startQuillet(app);
    if (!w) {
        say(QStringLiteral("the main window never came"));
        return 1;
    }
    app->showDialogs = false;
    app->openFolderAfterRun = false;
    app->runSpeed = FastSpeed;
    bench::RunProbe probe(w);

    QTemporaryDir work;
    bench::Report report(sizes);
    const bool perl = bench::havePerlRename();
    const bool mmv = bench::haveMmv();
    if (!perl || !mmv)
        say(QStringLiteral("perl rename or mmv is missing: `make bench` installs them"));

    // Every figure of one pass over a folder size.
    const auto measure = [&](int n, const QString &a) {
        PassFigures f;
        // Intake, against the bare listing of the same folder, both warm.
        const auto bareListing = [&] {
            const bench::Apart listed = bench::apart([&] { return bench::bareListing(a.toStdString()) >= 0; });
            check(listed.ok, QStringLiteral("bare listing"));
            return listed.ms;
        };
        bareListing();
        f.bareListing = bareListing();
        // Through the open command, as a user takes a folder in; the window
        // reads it on a thread of its own and shows it once read.
        const auto takeIn = [&](const QString &folder) {
            return peaks.ofQuillet([&] {
                w->resetJob();
                desktop.folder = folder;
                return bench::watchLoop([&] { app->menuBar().openAction->trigger(); },
                                        [&] { return !w->intakeInProgress(); });
            });
        };
        const bench::Watched intake = takeIn(a);
        // The first paint is a turn of the event loop of its own.
        const double firstPaint = peaks.ofQuillet([&] { return timed([&] { w->repaint(); }); });
        f.intake = intake.ms + firstPaint;
        f.intakeGap = std::max(intake.worstGapMs, firstPaint);
        check(lists(w).sourceRows()->rowCount() == n, QStringLiteral("intake missed entries"));
        const bench::Watched dates = peaks.ofQuillet(
            [&] { return bench::watchLoop([] {}, [&] { return !w->readingDatesTaken(); }); });
        f.datesTaken = dates.ms;
        f.datesTakenGap = dates.worstGapMs;
        check(!lists(w).sourceRows()->rows().empty() && lists(w).sourceRows()->row(0).dateTaken,
              QStringLiteral("the photos' dates taken were not read"));
        sayMemory("intake");

        // Sorting by each column, the worse of the two directions.
        peaks.ofQuillet([&] {
            for (int c = 0; c < static_cast<int>(f.sort.size()); ++c) {
                for (int descending = 0; descending < 2; ++descending) {
                    const QSignalBlocker by(displayBar(w).sortColumnPopup()), order(displayBar(w).sortOrderPopup());
                    displayBar(w).sortColumnPopup()->setCurrentIndex(c);
                    displayBar(w).sortOrderPopup()->setCurrentIndex(descending);
                    const bench::Watched sort = bench::watchLoop(
                        [&] {
                            w->sortSourceList();
                            lists(w).sourceList()->repaint();
                        },
                        [&] { return !lists(w).sourceRows()->isSorting(); });
                    f.sort[static_cast<size_t>(c)] = std::max(f.sort[static_cast<size_t>(c)], sort.ms);
                    f.sortGap = std::max(f.sortGap, sort.worstGapMs);
                }
            }
            {
                const QSignalBlocker by(displayBar(w).sortColumnPopup()), order(displayBar(w).sortOrderPopup());
                displayBar(w).sortColumnPopup()->setCurrentIndex(0);
                displayBar(w).sortOrderPopup()->setCurrentIndex(0);
                w->sortSourceList();
                // A large list is sorted on a worker: the run starts once it is done.
                bench::watchLoop([] {}, [&] { return !lists(w).sourceRows()->isSorting(); });
            }
        });
        sayMemory("sorts");

        // Run (a): new base name, numbers and extension.
        setUpPanel(w, Sorting::None);
        const int cautionsBefore = desktop.cautions;
        f.runA = peaks.ofQuillet([&] { return probe.run(); });
        check(desktop.cautions == cautionsBefore && bench::countEntries(a) == n &&
                  QFile::exists(a + QLatin1Char('/') + QString::fromStdString(bench::renamedName(n - 1))),
              QStringLiteral("run (a) did not rename every entry"));
        sayMemory("run (a)");
        // Every other figure starts from the folder as it was made.
        const auto fromTheStart = [&](const std::function<void()> &work) {
            restore(a);
            return peaks.ofReference([&] { return timed(work); });
        };
        // A bare program, from the folder as it was made, in a process of
        // its own.
        const auto bareFromTheStart = [&](const char *name, const std::function<bool()> &work) {
            restore(a);
            const bench::Apart done = bench::apart(work);
            check(done.ok, QLatin1String(name));
            return done.ms;
        };
        const std::string folder = a.toStdString();
        const auto bareRun = [&](const char *name, bool grouping, bench::Checks checks) {
            return bareFromTheStart(name, [&] { return bench::bareRun(folder, n, grouping, checks); });
        };
        f.bareRunA = bareRun("bare run (a)", false, bench::Checks::None);
        f.bareRunAChecked = bareRun("bare run (a) with checks", false, bench::Checks::AsARunWithJournal);

        // The rename step alone, and the peers, against the bare loop.
        const auto bareRenames = [&](const char *name, bench::Checks checks) {
            return bareFromTheStart(name, [&] { return bench::bareRenames(folder, n, checks); });
        };
        f.bareRenames = bareRenames("bare renames", bench::Checks::None);
        f.bareRenamesChecked = bareRenames("bare renames with checks", bench::Checks::AsARun);
        f.bareRenamesJournaled = bareRenames("bare renames with checks and a journal", bench::Checks::AsARunWithJournal);
        f.timerRenames = fromTheStart([&] { check(bench::timerRenames(folder, n), "renames on a timer"); });
        if (perl)
            f.perl = fromTheStart([&] { check(bench::perlRename(a, n), "perl rename"); });
        if (mmv)
            f.mmv = fromTheStart([&] { check(bench::mmvRename(a), "mmv"); });

        // Run (b): the same, sorted into a folder per extension.
        restore(a);
        const QString &b = a;
        takeIn(b);
        // As before run (a): the photos' dates are in before the run, whose
        // renames would otherwise share the disk with their reading.
        bench::watchLoop([] {}, [&] { return !w->readingDatesTaken(); });
        setUpPanel(w, Sorting::FolderPerExtension);
        // The preview's plan of run (b), as its window's thread makes it.
        f.plan = peaks.ofQuillet([&] {
            return timed([&] {
                check(planRun(lists(w).sourceRows()->sharedRows(), w->settingsPanel().settings(), b).failures.empty(),
                      QStringLiteral("the plan of run (b) foretold failures"));
            });
        });
        sayMemory("the plan of run (b)");
        f.runB = peaks.ofQuillet([&] { return probe.run(); }, &f.runBPeakMb);
        check(desktop.cautions == cautionsBefore && bench::countEntries(b) == n + 1 &&
                  QFile::exists(b + QStringLiteral("/jpg/") + QString::fromStdString(bench::renamedName(0))),
              QStringLiteral("run (b) did not move every entry: %1 cautions, %2 entries")
                  .arg(desktop.cautions - cautionsBefore)
                  .arg(bench::countEntries(b)));
        sayMemory("run (b)");

        // The result tree of run (b), read and expanded again, against a
        // bare recursive listing.
        const bench::Apart bareTree = bench::apart([&] { return bench::bareRecursiveListing(folder) >= 0; });
        check(bareTree.ok, QStringLiteral("bare recursive listing"));
        f.bareTree = bareTree.ms;
        lists(w).resultList()->clearRows();
        const bench::Watched tree = peaks.ofQuillet([&] {
            return bench::watchLoop([&] { lists(w).resultList()->showTreeOf(b); },
                                    [&] { return !lists(w).resultList()->isReading(); });
        });
        const double treePaint = peaks.ofQuillet([&] { return timed([&] { lists(w).resultList()->repaint(); }); });
        f.tree = tree.ms + treePaint;
        f.treeGap = std::max(tree.worstGapMs, treePaint);
        // Type-to-select looks at every row when nothing matches. One key
        // takes a few milliseconds, so one sample is mostly the machine's
        // noise: the figure is the median of five keys.
        std::vector<double> keys;
        for (const QChar typed : QStringLiteral("#%~!^")) {
            keys.push_back(timed([&] {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(typed));
                QApplication::sendEvent(lists(w).resultList(), &key);
            }));
        }
        std::nth_element(keys.begin(), keys.begin() + 2, keys.end());
        f.typeToSelect = keys[2];
        // Both lists written to the Desktop, as a user writes them.
        const auto exportList = [&](int list) {
            app->menuBar().exportAction->trigger();
            ExportWindow *e = app->exportWindow();
            e->listRadios[static_cast<size_t>(list)]->click();
            bool written = false;
            const QMetaObject::Connection done =
                QObject::connect(e, &ExportWindow::listWritten, [&] { written = true; });
            const bench::Watched watched = peaks.ofQuillet(
                [&] { return bench::watchLoop([&] { e->buttons[1]->click(); }, [&] { return written; }); });
            QObject::disconnect(done);
            check(desktop.cautions == cautionsBefore, QStringLiteral("the export failed"));
            return watched;
        };
        f.exportOld = exportList(0);
        f.exportNew = exportList(1);
        sayMemory("the tree read again");

        // Run (b) undone from its journal, as a user undoes it: from the
        // command to the last change undone (the folder is then taken in
        // again, as any folder is, and that is waited for apart).
        f.undoB = peaks.ofQuillet(
            [&] {
                return bench::watchLoop([&] { app->menuBar().undoRunAction->trigger(); },
                                        [&] { return !w->runInProgress(); });
            },
            &f.undoBPeakMb);
        bench::watchLoop([] {}, [&] { return !w->intakeInProgress(); });
        check(desktop.cautions == cautionsBefore && bench::countEntries(b) == n
                  && QFile::exists(b + QLatin1Char('/') + QString::fromStdString(bench::photoName(0))),
              QStringLiteral("the undo of run (b) did not put every entry back"));
        sayMemory("the undo of run (b)");

        // Run (c): the same as (b), then numbered again in each folder.
        restore(a);
        takeIn(a);
        bench::watchLoop([] {}, [&] { return !w->readingDatesTaken(); });
        setUpPanel(w, Sorting::FolderPerExtensionNumberedInEach);
        f.runC = peaks.ofQuillet([&] { return probe.run(); });
        check(desktop.cautions == cautionsBefore && bench::countEntries(a) == n + 1 &&
                  QFile::exists(a + QStringLiteral("/jpg/") + QString::fromStdString(bench::renamedName(0))),
              QStringLiteral("run (c) did not move every entry"));
        sayMemory("run (c)");
        w->resetJob();
        f.bareRunB = bareRun("bare run (b)", true, bench::Checks::None);
        f.bareRunBChecked = bareRun("bare run (b) with checks", true, bench::Checks::AsARunWithJournal);
        restore(a);
        return f;
    };

    for (size_t column = 0; column < sizes.size(); ++column) {
        const int n = sizes[column];
        std::vector<PassFigures> passes;
        say(countText(n) + QStringLiteral(" entries"));
        const QString photos = freshFolder(work.path(), QStringLiteral("photos-") + QString::number(n), n);
        // A folder's entries grow with its first round of renames and keep
        // their size after: one untimed round first, so that every figure
        // finds the folder in the same state.
        check(bench::apart([&] { return bench::bareRun(photos.toStdString(), n, true, bench::Checks::None); }).ok,
              QStringLiteral("first round"));
        restore(photos);
        for (int pass = 1; pass <= options.passes; ++pass) {
            say(QStringLiteral("pass ") + QString::number(pass));
            passes.push_back(measure(n, photos));
        }
        QDir(photos).removeRecursively();
        const auto median = [&](const std::function<double(const PassFigures &)> &value) {
            return value(medianOf(passes, value));
        };
        const auto ratioRow = [&](const QString &figure, const QString &goal, double PassFigures::*quillet,
                                  double PassFigures::*reference) {
            const PassFigures &f = medianOf(passes, [&](const PassFigures &p) { return p.*quillet / p.*reference; });
            report.set(figure, goal, column, bench::ratioText(f.*quillet, f.*reference));
        };
        const auto runRatioRow = [&](const QString &figure, const QString &goal, bench::RunFigures PassFigures::*run,
                                     double PassFigures::*reference) {
            const PassFigures &f =
                medianOf(passes, [&](const PassFigures &p) { return (p.*run).wholeMs / p.*reference; });
            report.set(figure, goal, column, bench::ratioText((f.*run).wholeMs, f.*reference));
        };
        // A share of the bare rename loop's throughput: higher is better.
        const auto shareRow = [&](const QString &figure, const QString &goal,
                                  const std::function<double(const PassFigures &)> &time, double PassFigures::*reference) {
            const PassFigures &f = medianOf(passes, [&](const PassFigures &p) { return p.*reference / time(p); });
            report.set(figure, goal, column, bench::throughputText(time(f), f.*reference));
        };

        ratioRow(QStringLiteral("Intake and first paint / bare readdir + statx + date text"), QStringLiteral("≤ 1.5×"),
                 &PassFigures::intake, &PassFigures::bareListing);
        report.set(QStringLiteral("Dates the photos (JPEG) were taken all read, from the list on show"),
                   QStringLiteral("≤ 1 s at 10,000"), column,
                   bench::msText(median([](const PassFigures &p) { return p.datesTaken; })));
        const QStringList columns{QStringLiteral("name"), QStringLiteral("extension"), QStringLiteral("size"),
                                  QStringLiteral("date")};
        for (int c = 0; c < columns.size(); ++c)
            report.set(QStringLiteral("Sort by ") + columns[c] + QStringLiteral(" and paint (worse direction)"),
                       QStringLiteral("≤ 100 ms"), column,
                       bench::msText(median([c](const PassFigures &p) { return p.sort[static_cast<size_t>(c)]; })));
        report.set(QStringLiteral("Worst event-loop gap during intake / while the dates are read / during a sort"),
                   QStringLiteral("≤ 50 ms"), column,
                   bench::msText(median([](const PassFigures &p) { return p.intakeGap; })) + QStringLiteral(" / ") +
                       bench::msText(median([](const PassFigures &p) { return p.datesTakenGap; })) + QStringLiteral(" / ") +
                       bench::msText(median([](const PassFigures &p) { return p.sortGap; })));
        runRatioRow(QStringLiteral("Whole run (a) rename + number + extension, to the tree painted / bare program"),
                    QStringLiteral("≤ 1.3×"), &PassFigures::runA, &PassFigures::bareRunA);
        runRatioRow(QStringLiteral("Whole run (a) / bare program making the same checks and journal"), QStringLiteral("–"),
                    &PassFigures::runA, &PassFigures::bareRunAChecked);
        const auto renameStep = [](const PassFigures &p) { return p.runA.renameStepMs; };
        shareRow(QStringLiteral("Rename step: throughput against a bare renameat2 loop"), QStringLiteral("≥ 95 %"),
                 renameStep, &PassFigures::bareRenames);
        shareRow(QStringLiteral("Rename step: throughput against a bare loop doing the same work (statx, journal line, "
                                "renameat2)"),
                 QStringLiteral("–"), renameStep, &PassFigures::bareRenamesJournaled);
        shareRow(QStringLiteral("The check's own cost: a bare statx + renameat2 loop against the bare renameat2 loop"),
                 QStringLiteral("–"), [](const PassFigures &p) { return p.bareRenamesChecked; },
                 &PassFigures::bareRenames);
        shareRow(QStringLiteral("The journal's own cost: a bare statx + write + renameat2 loop against the bare statx + "
                                "renameat2 loop"),
                 QStringLiteral("–"), [](const PassFigures &p) { return p.bareRenamesJournaled; },
                 &PassFigures::bareRenamesChecked);
        shareRow(QStringLiteral("Limit of one item per tick: a bare renameat2 per 0 ms Qt timer tick"),
                 QStringLiteral("–"), [](const PassFigures &p) { return p.timerRenames; }, &PassFigures::bareRenames);
        if (perl)
            shareRow(QStringLiteral("Peer: perl `rename`, process start included"), QStringLiteral("(about 81 %)"),
                     [](const PassFigures &p) { return p.perl; }, &PassFigures::bareRenames);
        if (mmv)
            shareRow(QStringLiteral("Peer: `mmv`, process start included"), QStringLiteral("(about 74 %)"),
                     [](const PassFigures &p) { return p.mmv; }, &PassFigures::bareRenames);
        runRatioRow(QStringLiteral("Whole run (b) = (a) + a folder per (old) extension, moves, to the tree painted / bare "
                                   "program"),
                    QStringLiteral("≤ 1.3×"), &PassFigures::runB, &PassFigures::bareRunB);
        runRatioRow(QStringLiteral("Whole run (b) / bare program making the same checks and journal"), QStringLiteral("–"),
                    &PassFigures::runB, &PassFigures::bareRunBChecked);

        const auto pair = [&](double bench::RunFigures::*figure) {
            return bench::msText(median([&](const PassFigures &p) { return p.runA.*figure; })) + QStringLiteral(" / ") +
                   bench::msText(median([&](const PassFigures &p) { return p.runB.*figure; }));
        };
        report.set(QStringLiteral("Worst event-loop gap outside the closing passes, runs (a) / (b)"),
                   QStringLiteral("≤ 50 ms"), column, pair(&bench::RunFigures::worstGapMs));
        report.set(QStringLiteral("Worst event-loop gap, closing passes included, runs (a) / (b)"),
                   QStringLiteral("≤ 50 ms"), column, pair(&bench::RunFigures::worstGapAllMs));
        const auto tickText = [&](bench::RunFigures PassFigures::*run) {
            const PassFigures &f = medianOf(passes, [&](const PassFigures &p) { return (p.*run).longestTickMs; });
            return bench::msText((f.*run).longestTickMs) + QStringLiteral(" (") +
                   QString::number((f.*run).longestTickStep) + QLatin1Char(')');
        };
        report.set(QStringLiteral("Longest single tick, runs (a) / (b) (its step)"), QStringLiteral("≤ 50 ms"), column,
                   tickText(&PassFigures::runA) + QStringLiteral(" / ") + tickText(&PassFigures::runB));
        report.set(QStringLiteral("Worst event-loop gap, closing passes and numbering in each folder included, run (c) = "
                                  "(b) numbered again in each folder"),
                   QStringLiteral("≤ 50 ms"), column,
                   bench::msText(median([](const PassFigures &p) { return p.runC.worstGapAllMs; })));
        report.set(QStringLiteral("The preview's plan of run (b), made on its thread"), QStringLiteral("well under 1 s"),
                   column, bench::msText(median([](const PassFigures &p) { return p.plan; })));
        {
            const PassFigures &f = medianOf(passes, [](const PassFigures &p) { return p.undoB.ms / p.runB.wholeMs; });
            report.set(QStringLiteral("Undo of run (b), command to the last change undone / run (b)"),
                       QStringLiteral("≤ 1.0×"), column, bench::ratioText(f.undoB.ms, f.runB.wholeMs));
            const auto mb = [](double value) { return QString::number(value, 'f', 0) + QStringLiteral(" MB"); };
            report.set(QStringLiteral("Peak resident memory during the undo of run (b) / during run (b)"),
                       QStringLiteral("undo ≤ run"), column, mb(f.undoBPeakMb) + QStringLiteral(" / ") + mb(f.runBPeakMb));
        }
        report.set(QStringLiteral("Worst event-loop gap during the undo of run (b)"), QStringLiteral("≤ 50 ms"), column,
                   bench::msText(median([](const PassFigures &p) { return p.undoB.worstGapMs; })));
        ratioRow(QStringLiteral("Result tree read (on its thread), fully expanded and painted / bare recursive listing"),
                 QStringLiteral("–"), &PassFigures::tree, &PassFigures::bareTree);
        report.set(QStringLiteral("Worst event-loop gap while the result tree is read, shown and painted"),
                   QStringLiteral("≤ 50 ms"), column,
                   bench::msText(median([](const PassFigures &p) { return p.treeGap; })));
        report.set(QStringLiteral("Type-to-select in the result tree, a key no name begins with"), QStringLiteral("≤ 50 ms"),
                   column, bench::msText(median([](const PassFigures &p) { return p.typeToSelect; })));
        report.set(QStringLiteral("Export of the old list / the new list (the tree), clicked to written"),
                   QStringLiteral("–"), column,
                   bench::msText(median([](const PassFigures &p) { return p.exportOld.ms; })) + QStringLiteral(" / ") +
                       bench::msText(median([](const PassFigures &p) { return p.exportNew.ms; })));
        report.set(QStringLiteral("Worst event-loop gap while a list is exported"), QStringLiteral("≤ 50 ms"), column,
                   bench::msText(median([](const PassFigures &p) {
                       return std::max(p.exportOld.worstGapMs, p.exportNew.worstGapMs);
                   })));
        report.set(QStringLiteral("Peak resident memory of the whole process so far"), QStringLiteral("–"),
                   column, QString::number(peaks.wholeMb(), 'f', 0) + QStringLiteral(" MB"));
        report.set(QStringLiteral("Peak resident memory of Quillet's own work so far (the bare programs' left out)"),
                   QStringLiteral("≤ 150 MB"), column, QString::number(peaks.quilletMb(), 'f', 0) + QStringLiteral(" MB"));
    }

    // On a camera card: the renames of run (a) on an exFAT image mounted
    // through FUSE, where every lookup reads the card's folder, beside the
    // bare loop and the peers doing the same renames.
    QString cardTable;
    if (options.cardSize > 0) {
        const int n = options.cardSize;
        say(countText(n) + QStringLiteral(" entries on a card"));
        CardImage card(work.path(), qint64(n) * 4096 + (64 << 20));
        if (!card.isMounted()) {
            cardTable = QStringLiteral("The run on a card was left out: ") + card.whyNotMounted() + QLatin1Char('\n');
        } else {
            const QString photos = card.path() + QStringLiteral("/photos");
            // Every figure on a card of its own, freshly filled: renames
            // leave a FAT folder's slots in another order, which makes the
            // next renames there faster or slower.
            const auto freshCard = [&] {
                w->resetJob();
                check(card.replaceWithAnother(), QStringLiteral("card: ") + card.whyNotMounted());
                freshFolder(card.path(), QStringLiteral("photos"), n);
            };
            struct CardFigures
            {
                double quilletStep = 0, quilletWhole = 0, bare = 0, perl = 0, mmv = 0;
            };
            std::vector<CardFigures> passes;
            for (int pass = 1; pass <= options.passes; ++pass) {
                CardFigures f;
                freshCard();
                desktop.folder = photos;
                bench::watchLoop([&] { app->menuBar().openAction->trigger(); }, [&] { return !w->intakeInProgress(); });
                setUpPanel(w, Sorting::None);
                const bench::RunFigures run = probe.run();
                check(QFile::exists(photos + QLatin1Char('/') + QString::fromStdString(bench::renamedName(n - 1))),
                      QStringLiteral("the run on the card did not rename every entry"));
                f.quilletStep = run.renameStepMs;
                f.quilletWhole = run.wholeMs;
                freshCard();
                const bench::Apart bare =
                    bench::apart([&] { return bench::bareRenames(photos.toStdString(), n, bench::Checks::None); });
                check(bare.ok, QStringLiteral("bare renames on the card"));
                f.bare = bare.ms;
                if (perl) {
                    freshCard();
                    f.perl = timed([&] { check(bench::perlRename(photos, n), "perl rename on the card"); });
                }
                if (mmv) {
                    freshCard();
                    f.mmv = timed([&] { check(bench::mmvRename(photos), "mmv on the card"); });
                }
                passes.push_back(f);
            }
            const auto median = [&](double CardFigures::*figure) {
                std::vector<double> values;
                for (const CardFigures &f : passes)
                    values.push_back(f.*figure);
                std::sort(values.begin(), values.end());
                return values[values.size() / 2];
            };
            const auto row = [](const QString &what, double ms) {
                return QStringLiteral("| %1 | %2 |\n").arg(what, bench::msText(ms));
            };
            cardTable = QStringLiteral("On a camera card: %1 renames of run (a), exFAT through FUSE (exfat-fuse), "
                                       "medians of %2 passes. Goal: Quillet's rename step at or ahead of both peers.\n\n"
                                       "| Renames on the card | Time |\n|---|---|\n")
                            .arg(countText(n))
                            .arg(options.passes)
                        + row(QStringLiteral("Quillet, the rename step (first rename to the step's end)"),
                              median(&CardFigures::quilletStep))
                        + row(QStringLiteral("Quillet, the whole run (run command to the tree painted)"),
                              median(&CardFigures::quilletWhole))
                        + row(QStringLiteral("Bare renameat2 loop (its no-replace fallback on FUSE)"),
                              median(&CardFigures::bare))
                        + (perl ? row(QStringLiteral("Peer: perl `rename`, process start included"), median(&CardFigures::perl))
                                : QString())
                        + (mmv ? row(QStringLiteral("Peer: `mmv`, process start included"), median(&CardFigures::mmv))
                               : QString());
        }
    }

    QTextStream out(stdout);
    out << "Machine: " << bench::machineText(work.path()) << "\n\n" << report.table();
    if (!cardTable.isEmpty())
        out << '\n' << cardTable;
    out.flush();
    app->saveOnQuit();
    return failures == 0 ? 0 : 1;
}
