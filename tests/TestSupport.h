#pragma once

#include "app/App.h"
#include "platform/Desktop.h"
#include "app/MenuBar1.h"
#include "job/SourceListModel.h"
#include "ui/MainWindow.h"
#include "views/DirViewList.h"

#include <QAction>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QProcessEnvironment>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <functional>

namespace testing {

// Points HOME, the config folder and with them the Desktop at a temporary
// folder, so that no test touches the user's files. Call before the
// QApplication exists.
inline QString isolateHome()
{
    static QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", (home.path() + QStringLiteral("/.local/state")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return home.path();
}

// The environment for starting the program itself as a process, with its
// home, config, data, state and Desktop folders inside `home`.
inline QProcessEnvironment environmentWithHome(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Writes a file with the given contents, creating its folder.
inline void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
}

// Makes the folder `path` holding the given entries; a name ending in "/"
// is a folder.
inline void makeFolder(const QString &path, const QMap<QString, QByteArray> &entries)
{
    QDir().mkpath(path);
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it.key().endsWith(QLatin1Char('/')))
            QDir().mkpath(path + QLatin1Char('/') + it.key());
        else
            writeFile(path + QLatin1Char('/') + it.key(), it.value());
    }
}

// A small file system of its own mounted over a folder, which fill() then
// fills up, so that writing there fails for lack of space as on a full
// disk. Mounting needs root: isMounted() tells whether it worked.
class FullDisk
{
public:
    explicit FullDisk(const QString &folder) : m_folder(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        m_mounted = geteuid() == 0 && mount("quillet-test", m_folder.constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullDisk()
    {
        if (m_mounted)
            umount2(m_folder.constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool isMounted() const { return m_mounted; }

    // Writes a filler file until the file system refuses more.
    void fill()
    {
        const int fd = open((m_folder + "/.filler").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const QByteArray block(4096, 'f');
        while (fd >= 0 && write(fd, block.constData(), 4096) > 0) {
        }
        QVERIFY(fd >= 0 && errno == ENOSPC);
        close(fd);
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// The names in a folder, hidden ones too, in name order.
inline QStringList listing(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// The names of the source list, top to bottom.
inline QStringList sourceNames(MainWindow *w)
{
    QStringList list;
    for (const SourceRow &row : w->beforeRows()->rows())
        list << row[SourceRow::Name];
    return list;
}

// Runs and waits for the window to unlock and the tree to show.
inline bool runToEnd(MainWindow *w)
{
    w->ButAction(0);
    return QTest::qWaitFor([w] { return !w->runInProgress() && !w->AfterList->isReading(); }, 20000);
}

// Shows a folder in the list as a tree and waits until it is read.
inline bool scanAndWait(DirViewList &list, const QString &path)
{
    list.scanDir(path);
    return QTest::qWaitFor([&list] { return !list.isReading(); }, 20000);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts Quillet as the program does and waits for the hand-over to the
// main window, which it returns active; nullptr when it never came.
inline MainWindow *startQuillet(App *&app)
{
    app = new App;
    app->Event_Open();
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
    };

    QList<bool> answers;     // confirm answers, in order; none left answers "キャンセル"
    QString chosenFolder;    // what the folder chooser returns
    QList<Asked> confirmations;
    QList<Asked> cautions;
    QList<QUrl> opened;
    int beeps = 0;
    int choosers = 0;
    // Called while a confirmation is open, as a user takes time to answer.
    std::function<void()> whileAsked;

    bool confirm(QWidget *, const QString &message, const QString &explanation, const QString &action) override
    {
        confirmations.append({message, explanation, action, QString()});
        if (whileAsked)
            whileAsked();
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    void caution(QWidget *, const QString &message, const QString &explanation, const QString &details) override
    {
        cautions.append({message, explanation, QString(), details});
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
};

// Answers the dialogs with `desktop` and starts Quillet set up for runs: at
// the fast speed, with no completion dialog and no folder opened after.
inline MainWindow *startForRuns(App *&app, FakeDesktop &desktop)
{
    setDesktop(&desktop);
    MainWindow *w = startQuillet(app);
    if (w) {
        app->TimerSpeed = 2;
        app->PrefState[0] = false;
        app->PrefState[1] = false;
    }
    return w;
}

// Takes in a folder the way a user does: the open command, answered by
// the folder chooser.
inline void takeIn(App *app, FakeDesktop &desktop, const QString &folder)
{
    desktop.chosenFolder = folder;
    app->menuBar().FileOpen->trigger();
}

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
