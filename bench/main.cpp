// Quillet's benchmark: folders of 1,000, 10,000 and 100,000 photos taken in,
// sorted, renamed, sorted into folders and shown as a tree through the real
// window, each figure beside a bare program doing the same work and beside
// perl's rename and mmv. Prints one Markdown table; never fails on a time,
// only when the work itself went wrong.
//
//   quillet_bench [size ...]

#include "gui/app/App.h"
#include "gui/app/MenuBar.h"
#include "bench/BareWork.h"
#include "bench/Fixture.h"
#include "bench/Peers.h"
#include "bench/Report.h"
#include "bench/RunProbe.h"
#include "gui/models/SourceListModel.h"
#include "gui/platform/Desktop.h"
#include "core/platform/NumberFormat.h"
#include "gui/main/MainWindow.h"
#include "gui/widgets/DirViewList.h"
#include "tests/WindowPages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeView>

#include <cstdio>
#include <functional>
#include <sys/resource.h>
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

    bool confirm(QWidget *, const QString &, const QString &, const QString &) override { return true; }
    void caution(QWidget *, const QString &, const QString &, const QString &) override { ++cautions; }
    QString chooseFolder(QWidget *) override { return folder; }
    void beep() override {}
    bool openUrl(const QUrl &) override { return true; }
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

double peakResidentMb()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

// A new folder of photos, written to disk before anything is timed.
QString freshFolder(const QString &root, const QString &name, int count)
{
    const QString folder = root + QLatin1Char('/') + name;
    check(bench::makePhotos(folder, count), QStringLiteral("could not make ") + folder);
    sync();
    return folder;
}

// New base name "photo", numbers from 1 with five digits, extension
// "jpeg"; with `grouping` also folders by extension.
void setUpPanel(MainWindow *w, bool grouping)
{
    panel(w).newBaseCheck()->click();
    panel(w).newBaseField()->setText(QStringLiteral("photo"));
    panel(w).startField()->setText(QStringLiteral("1"));
    for (int i = 0; i < 4; ++i)
        panel(w).moreDigits();
    panel(w).newExtensionCheck()->click();
    panel(w).extensionField()->setText(QStringLiteral("jpeg"));
    if (grouping) {
        panel(w).makeFoldersCheck()->click();
        panel(w).groupingPopup()->setCurrentIndex(1);
    }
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

std::vector<int> sizesFrom(const QStringList &arguments)
{
    std::vector<int> sizes;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const int size = arguments[i].toInt();
        if (size > 0)
            sizes.push_back(size);
    }
    return sizes.empty() ? std::vector<int>{1000, 10000, 100000} : sizes;
}

} // namespace

int main(int argc, char **argv)
{
    // Preferences and the Desktop go to a folder of our own, never the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    setUpApplication();
    const std::vector<int> sizes = sizesFrom(QCoreApplication::arguments());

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

    for (size_t column = 0; column < sizes.size(); ++column) {
        const int n = sizes[column];
        const QString root = work.path() + QLatin1Char('/') + QString::number(n);
        QDir().mkpath(root);
        say(countText(n) + QStringLiteral(" entries"));

        // Intake, against the bare listing of the same folder, both warm.
        const QString a = freshFolder(root, QStringLiteral("quillet-a"), n);
        bench::bareListing(a.toStdString());
        const double bareList = timed([&] { bench::bareListing(a.toStdString()); });
        w->resetJob();
        desktop.folder = a;
        const double intake = timed([&] {
            app->menuBar().openAction->trigger();
            w->repaint();
        });
        check(lists(w).sourceRows()->rowCount() == n, QStringLiteral("intake missed entries"));
        report.set(QStringLiteral("Intake and first paint / bare readdir + statx + date text"), QStringLiteral("≤ 1.5×"),
                   column, bench::ratioText(intake, bareList));

        // Sorting by each column, the worse of the two directions.
        const QStringList columns{QStringLiteral("name"), QStringLiteral("extension"), QStringLiteral("size"),
                                  QStringLiteral("date")};
        for (int c = 0; c < columns.size(); ++c) {
            double worst = 0;
            for (int descending = 0; descending < 2; ++descending) {
                const QSignalBlocker by(displayBar(w).sortColumnPopup()), order(displayBar(w).sortOrderPopup());
                displayBar(w).sortColumnPopup()->setCurrentIndex(c);
                displayBar(w).sortOrderPopup()->setCurrentIndex(descending);
                worst = std::max(worst, timed([&] {
                    w->sortSourceList();
                    lists(w).sourceList()->repaint();
                }));
            }
            report.set(QStringLiteral("Sort by ") + columns[c] + QStringLiteral(" and paint (worse direction)"),
                       QStringLiteral("≤ 100 ms"), column, bench::msText(worst));
        }
        {
            const QSignalBlocker by(displayBar(w).sortColumnPopup()), order(displayBar(w).sortOrderPopup());
            displayBar(w).sortColumnPopup()->setCurrentIndex(0);
            displayBar(w).sortOrderPopup()->setCurrentIndex(0);
            w->sortSourceList();
        }

        // Run (a): new base name, numbers and extension.
        setUpPanel(w, false);
        const int cautionsBefore = desktop.cautions;
        const bench::RunFigures runA = probe.run();
        check(desktop.cautions == cautionsBefore && bench::countEntries(a) == n &&
                  QFile::exists(a + QLatin1Char('/') + QString::fromStdString(bench::renamedName(n - 1))),
              QStringLiteral("run (a) did not rename every entry"));
        const QString bareA = freshFolder(root, QStringLiteral("bare-a"), n);
        const double bareRunA = timed([&] { check(bench::bareRun(bareA.toStdString(), n, false), "bare run (a)"); });
        report.set(QStringLiteral("Whole run (a) rename + number + extension, to the tree painted / bare program"),
                   QStringLiteral("≤ 2×"), column, bench::ratioText(runA.wholeMs, bareRunA));

        // The rename step alone, and the peers, against the bare loop.
        const QString bareR = freshFolder(root, QStringLiteral("bare-renames"), n);
        const double bareRenames = timed([&] { check(bench::bareRenames(bareR.toStdString(), n), "bare renames"); });
        report.set(QStringLiteral("Rename step: throughput against a bare renameat2 loop"), QStringLiteral("≥ 80 %"),
                   column, bench::throughputText(runA.renameStepMs, bareRenames));
        const QString timerR = freshFolder(root, QStringLiteral("timer-renames"), n);
        const double timerRenames =
            timed([&] { check(bench::timerRenames(timerR.toStdString(), n), "renames on a timer"); });
        report.set(QStringLiteral("Limit of the design: a bare renameat2 per 0 ms Qt timer tick"), QStringLiteral("–"),
                   column, bench::throughputText(timerRenames, bareRenames));
        if (perl) {
            const QString folder = freshFolder(root, QStringLiteral("perl-rename"), n);
            const double t = timed([&] { check(bench::perlRename(folder, n), "perl rename"); });
            report.set(QStringLiteral("Peer: perl `rename`, process start included"), QStringLiteral("(about 81 %)"),
                       column, bench::throughputText(t, bareRenames));
        }
        if (mmv) {
            const QString folder = freshFolder(root, QStringLiteral("mmv"), n);
            const double t = timed([&] { check(bench::mmvRename(folder), "mmv"); });
            report.set(QStringLiteral("Peer: `mmv`, process start included"), QStringLiteral("(about 74 %)"), column,
                       bench::throughputText(t, bareRenames));
        }

        // Run (b): the same, sorted into a folder per extension.
        const QString b = freshFolder(root, QStringLiteral("quillet-b"), n);
        w->resetJob();
        desktop.folder = b;
        app->menuBar().openAction->trigger();
        setUpPanel(w, true);
        const bench::RunFigures runB = probe.run();
        check(desktop.cautions == cautionsBefore && bench::countEntries(b) == n + 1 &&
                  QFile::exists(b + QStringLiteral("/jpg/") + QString::fromStdString(bench::renamedName(0))),
              QStringLiteral("run (b) did not move every entry: %1 cautions, %2 entries")
                  .arg(desktop.cautions - cautionsBefore)
                  .arg(bench::countEntries(b)));
        const QString bareB = freshFolder(root, QStringLiteral("bare-b"), n);
        const double bareRunB = timed([&] { check(bench::bareRun(bareB.toStdString(), n, true), "bare run (b)"); });
        report.set(QStringLiteral("Whole run (b) = (a) + a folder per (old) extension, moves, to the tree painted / bare "
                                  "program"),
                   QStringLiteral("≤ 2×"), column, bench::ratioText(runB.wholeMs, bareRunB));

        const auto pair = [](double x, double y) { return bench::msText(x) + QStringLiteral(" / ") + bench::msText(y); };
        report.set(QStringLiteral("Worst event-loop gap outside the closing passes, runs (a) / (b)"),
                   QStringLiteral("≤ 50 ms"), column, pair(runA.worstGapMs, runB.worstGapMs));
        report.set(QStringLiteral("Worst event-loop gap, closing passes included, runs (a) / (b)"), QStringLiteral("–"),
                   column, pair(runA.worstGapAllMs, runB.worstGapAllMs));
        report.set(QStringLiteral("Longest single tick, runs (a) / (b) (its step)"), QStringLiteral("≤ 250 ms"), column,
                   bench::msText(runA.longestTickMs) + QStringLiteral(" (") + QString::number(runA.longestTickStep) +
                       QStringLiteral(") / ") + bench::msText(runB.longestTickMs) + QStringLiteral(" (") +
                       QString::number(runB.longestTickStep) + QLatin1Char(')'));

        // The result tree of run (b), read and expanded again, against a
        // bare recursive listing.
        const double bareTree = timed([&] { bench::bareRecursiveListing(b.toStdString()); });
        lists(w).resultList()->clearRows();
        const double tree = timed([&] {
            lists(w).resultList()->scanDir(b);
            bench::waitForTree(lists(w).resultList());
            lists(w).resultList()->repaint();
        });
        report.set(QStringLiteral("Result tree read (on its thread), fully expanded and painted / bare recursive listing"),
                   QStringLiteral("–"), column, bench::ratioText(tree, bareTree));

        w->resetJob();
        report.set(QStringLiteral("Peak resident memory of the whole process so far"), QStringLiteral("≤ 150 MB"),
                   column, QString::number(peakResidentMb(), 'f', 0) + QStringLiteral(" MB"));
        QDir(root).removeRecursively();
    }

    QTextStream out(stdout);
    out << "Machine: " << bench::machineText(work.path()) << "\n\n" << report.table();
    out.flush();
    app->saveOnQuit();
    return failures == 0 ? 0 : 1;
}
