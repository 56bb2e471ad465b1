#pragma once

#include "CoreTestSupport.h"

#include "gui/app/App.h"
#include "gui/platform/Desktop.h"
#include "gui/app/MenuBar.h"
#include "gui/models/SourceListModel.h"
#include "gui/main/MainWindow.h"
#include "tests/WindowPages.h"
#include "gui/widgets/FolderTreeList.h"

#include <QAction>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QRegularExpression>
#include <QUrl>

#include <array>
#include <functional>
#include <utility>

namespace testing {

// The names of the source list, top to bottom.
inline QStringList sourceNames(MainWindow *w)
{
    QStringList list;
    for (const SourceRow &row : lists(w).sourceRows()->rows())
        list << row.name;
    return list;
}

// A menu's title as it reads without its keyboard letter: "ファイル(&F)"
// reads "ファイル".
inline QString withoutMnemonic(QString title)
{
    static const QRegularExpression mnemonic(QStringLiteral("\\(&[^&]\\)$"));
    return title.remove(mnemonic).remove(QLatin1Char('&'));
}

// Runs and waits for the window to unlock and the tree to show.
inline bool runToEnd(MainWindow *w)
{
    w->startRun();
    return QTest::qWaitFor([w] { return !w->runInProgress() && !lists(w).resultList()->isReading(); }, 20000);
}

// Shows a folder in the list as a tree and waits until it is read.
inline bool showTreeAndWait(FolderTreeList &list, const QString &path)
{
    list.showTreeOf(path);
    return QTest::qWaitFor([&list] { return !list.isReading(); }, 20000);
}

// Starts Quillet as the program does and waits for the hand-over to the
// main window, which it returns active; nullptr when it never came.
inline MainWindow *startQuillet(App *&app)
{
    app = new App;
    app->start();
    if (!QTest::qWaitFor([app] { return app->hasMainWindow() && app->mainWindow()->isVisible(); }, 3000))
        return nullptr;
    MainWindow *w = app->mainWindow();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w) ? w : nullptr;
}

// A desktop whose dialogs answer as the test says and which remembers what
// it was asked.
class FakeDesktop final : public Desktop
{
public:
    struct Asked
    {
        QString message;
        QString explanation;
        QString action;
        QString details;
        QString keep; // the button that leaves things as they are
    };

    QList<bool> answers;     // confirm answers, in order; none left answers "キャンセル"
    QString chosenFolder;    // what the folder chooser returns
    QList<Asked> confirmations;
    QList<Asked> cautions;
    QStringList typedTexts;  // what the user types when asked for a text, in order; none left cancels
    QList<Asked> textsAsked; // title in message, label in explanation
    QList<QUrl> opened;
    QStringList shownFolders; // in the file manager
    int beeps = 0;
    int choosers = 0;
    // Called while a confirmation is open, as a user takes time to answer.
    std::function<void()> whileAsked;
    // Called while a caution is open, as a user takes time to read it.
    std::function<void()> whileCautioned;

    bool ask(QWidget *, const QString &message, const QString &explanation, const QString &action,
             const QString &keep) override
    {
        confirmations.append({message, explanation, action, QString(), keep});
        if (whileAsked)
            whileAsked();
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    void caution(QWidget *, const QString &message, const QString &explanation, const QString &details) override
    {
        cautions.append({message, explanation, QString(), details, QString()});
        if (whileCautioned)
            whileCautioned();
    }
    QString askText(QWidget *, const QString &title, const QString &label, const QString &) override
    {
        textsAsked.append({title, label, QString(), QString(), QString()});
        return typedTexts.isEmpty() ? QString() : typedTexts.takeFirst();
    }
    QString chooseFolder(QWidget *) override
    {
        ++choosers;
        return chosenFolder;
    }
    void beep() override { ++beeps; }
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    void showFolder(const QString &folder) override { shownFolders.append(folder); }

    // Forgets what it was asked and the answers left.
    void forget()
    {
        answers.clear();
        confirmations.clear();
        cautions.clear();
    }
};

// Answers the dialogs with `desktop` and starts Quillet set up for runs: at
// the fast speed, with no completion dialog and no folder opened after.
inline MainWindow *startForRuns(App *&app, FakeDesktop &desktop)
{
    setDesktop(&desktop);
    MainWindow *w = startQuillet(app);
    if (w) {
        app->runSpeed = FastSpeed;
        app->showDialogs = false;
        app->openFolderAfterRun = false;
    }
    return w;
}

// Begins a case of a window test on a clean window: the run journals in a
// fresh folder of `folders`, nothing asked yet, no dialogs, no job.
inline void beginWindowCase(App *app, FakeDesktop &desktop, CaseFolders &folders)
{
    keepJournalsIn(folders.fresh() + QStringLiteral("/state"));
    desktop.forget();
    app->showDialogs = false;
    app->mainWindow()->resetJob();
}

// Waits until the folder being read, if any, is on show (or refused).
inline bool waitForIntake(MainWindow *w)
{
    // The dates photos were taken are read after the list shows: a test
    // acts on a list whose dates are in, unless it waits for the list alone.
    return QTest::qWaitFor([w] { return !w->intakeInProgress() && !w->readingDatesTaken(); }, 20000);
}

// Waits for the list alone, its photos' dates maybe still being read.
inline bool waitForListOnly(MainWindow *w)
{
    return QTest::qWaitFor([w] { return !w->intakeInProgress(); }, 20000);
}

// Takes in a folder the way a user does: the open command, answered by
// the folder chooser; returns once it is on show.
inline void takeIn(App *app, FakeDesktop &desktop, const QString &folder)
{
    desktop.chosenFolder = folder;
    app->menuBar().openAction->trigger();
    QVERIFY(waitForIntake(app->mainWindow()));
}

// Waits for the window's run, if any, to end, and takes the item observer
// a test gave away from the runs after: once it returns, the run's thread
// calls nothing the test made. A run that does not end within 20 s is
// left as it is, with a warning.
inline void waitForRunEnd(MainWindow *w)
{
    if (!QTest::qWaitFor([w] { return !w->runInProgress(); }, 20000))
        qWarning("the run did not end within 20 s");
    runPage(w).setBeforeItem(nullptr);
}

// Leaves the next test a window with no run and no job, whatever way the
// last test left it (a failed check returns at once, its run going on):
// the run is waited for, then the window reset without asking. A run that
// did not end is dropped by the reset, its thread's item waited for.
inline void endRunAndReset(App *app)
{
    MainWindow *w = app->mainWindow();
    waitForRunEnd(w);
    const bool dialogs = std::exchange(app->showDialogs, false);
    w->resetJob();
    app->showDialogs = dialogs;
}

// Ends the window's run when it goes, whichever way the test leaves:
// `letGo` first frees whatever the run's thread waits for, then
// endRunAndReset. Made after the test's own variables that the run's
// thread reads, it goes before them.
class RunEndsHere
{
public:
    explicit RunEndsHere(App *app, std::function<void()> letGo = {}) : m_app(app), m_letGo(std::move(letGo)) {}
    ~RunEndsHere()
    {
        if (m_letGo)
            m_letGo();
        endRunAndReset(m_app);
    }
    RunEndsHere(const RunEndsHere &) = delete;
    RunEndsHere &operator=(const RunEndsHere &) = delete;

private:
    App *m_app;
    std::function<void()> m_letGo;
};

} // namespace testing

// A test main that isolates the home folder before the application exists.
#define QUILLET_TEST_MAIN(TestClass)                                                                                   \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        testing::isolateHome();                                                                                        \
        QApplication application(argc, argv);                                                                          \
        setUpApplication();                                                                                            \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
