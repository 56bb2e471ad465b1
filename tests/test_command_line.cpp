// The command line: help and the version without a window, a folder given
// to take in after the start-up window, and an argument that is no folder;
// and what the program leaves to the programs it starts.

#include "TestSupport.h"

#include "gui/app/MenuBar.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QProcess>
#include <QScopeGuard>

#include <fcntl.h>
#include <functional>
#include <linux/input.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace testing;

namespace {

// Quillet started as a process with a home of its own; its start-up steps
// are written to standard error.
class QuilletProcess
{
public:
    // What a test changes before the program starts: its environment, the
    // program or its arguments (to start it through a shell), its limits.
    using Preparation = std::function<void(QProcess &, QProcessEnvironment &)>;

    explicit QuilletProcess(const QStringList &arguments, const QString &workingFolder = QString(),
                            const Preparation &prepare = {})
    {
        QProcessEnvironment env = environmentWithHome(m_home.path());
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quillet.startup.info=true"));
        m_process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/quillet"));
        m_process.setArguments(arguments);
        m_process.setWorkingDirectory(workingFolder.isEmpty() ? m_home.path() : workingFolder);
        m_process.setReadChannel(QProcess::StandardError);
        if (prepare)
            prepare(m_process, env);
        m_process.setProcessEnvironment(env);
        m_process.start();
    }
    ~QuilletProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QProcess &process() { return m_process; }
    QString home() const { return m_home.path(); }

    // Standard error so far, once it holds `text` or the process has ended.
    QString errorsOnceShown(const QString &text)
    {
        while (!m_errors.contains(text) && m_process.waitForReadyRead(20000))
            m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_errors;
    }

    // Asks the program to quit as a desktop does; its exit code.
    int quit()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(20000) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_process.exitCode();
    }

    QString errors() const { return m_errors; }

private:
    QTemporaryDir m_home;
    QProcess m_process;
    QString m_errors;
};

const QString handedOver = QStringLiteral("main window shown");

// The value of `name` among the variables of an environment, "NAME=value"
// each; whether it is there at all in `isSet`.
QByteArray valueIn(const QList<QByteArray> &variables, const QByteArray &name, bool &isSet)
{
    for (const QByteArray &variable : variables) {
        if (variable.startsWith(name + '=')) {
            isSet = true;
            return variable.mid(name.size() + 1);
        }
    }
    isSet = false;
    return {};
}

// The environment a running process was started with.
QList<QByteArray> environmentOf(qint64 pid)
{
    return readFile(QStringLiteral("/proc/%1/environ").arg(pid)).split('\0');
}

// The name the system gives a running process: that of the file it was
// last started from (a program started again through /proc/self/exe is
// "exe").
QByteArray nameOf(qint64 pid)
{
    return readFile(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed();
}

// The limit of open files a running process has: soft, then hard.
QList<QByteArray> openFileLimitsOf(qint64 pid)
{
    for (const QByteArray &line : readFile(QStringLiteral("/proc/%1/limits").arg(pid)).split('\n')) {
        if (line.startsWith("Max open files"))
            return line.mid(14).simplified().split(' ').mid(0, 2);
    }
    return {};
}

// A desktop whose file manager is a script on PATH that writes the
// environment it was started with to `environmentFile`, where Quillet
// shows its window through Qt's VNC platform (whose desktop services start
// programs, where the offscreen platform's start none) and reads keys as
// events of an input device from its standard input (see pressKeys). After
// a run the folder is opened, at once.
QuilletProcess::Preparation desktopThatStartsPrograms(const QString &binFolder, const QString &environmentFile)
{
    return [=](QProcess &, QProcessEnvironment &env) {
        writeFile(binFolder + QStringLiteral("/xdg-open"),
                  "#!/bin/sh\nenv > '" + QFile::encodeName(environmentFile) + ".part' && mv '"
                      + QFile::encodeName(environmentFile) + ".part' '" + QFile::encodeName(environmentFile) + "'\n");
        QFile::setPermissions(binFolder + QStringLiteral("/xdg-open"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("PATH"), binFolder + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        // Its server, never used, on any free port.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("vnc:size=1920x1080:port=0"));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("evdevkeyboard:/dev/stdin"));
        // No dialogs, the folder opened after a run, at "高速".
        writeFile(env.value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/.quillet_prefs"), "pref\n0,1,2\n");
    };
}

// Presses the keys together, as an input device reports them, to a program
// that reads its standard input as one (see desktopThatStartsPrograms).
void pressKeys(QProcess &process, const QList<quint16> &keys)
{
    const auto report = [&](quint16 type, quint16 code, qint32 value) {
        input_event event{};
        event.type = type;
        event.code = code;
        event.value = value;
        process.write(reinterpret_cast<const char *>(&event), sizeof event);
    };
    for (quint16 key : keys) {
        report(EV_KEY, key, 1);
        report(EV_SYN, SYN_REPORT, 0);
    }
    for (auto key = keys.crbegin(); key != keys.crend(); ++key) {
        report(EV_KEY, *key, 0);
        report(EV_SYN, SYN_REPORT, 0);
    }
    process.waitForBytesWritten();
}

// As in a terminal where no window system is to be found.
QuilletProcess::Preparation withoutDisplay()
{
    return [](QProcess &, QProcessEnvironment &env) {
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
    };
}

// Limits the program's open files as `ulimit -Sn soft -Hn hard` does.
QuilletProcess::Preparation withOpenFileLimit(rlim_t soft, rlim_t hard)
{
    return [=](QProcess &process, QProcessEnvironment &) {
        process.setChildProcessModifier([=] {
            const rlimit limit{soft, hard};
            setrlimit(RLIMIT_NOFILE, &limit);
        });
    };
}

// Starts the program through the shell, with its first argument given as
// printf's %b reads it ("\0351" is the byte 0xE9): the arguments of a
// QProcess are text, and the program must be given bytes that are not
// UTF-8.
QuilletProcess::Preparation givenInBytes(const QByteArray &escapedArgument)
{
    return [=](QProcess &process, QProcessEnvironment &) {
        process.setArguments({QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf '%b' \"$1\")\""),
                              process.program(), QString::fromLatin1(escapedArgument)});
        process.setProgram(QStringLiteral("/bin/sh"));
    };
}

// A folder path longer than the system takes (PATH_MAX, 4,096 bytes):
// every folder of it is made, and removed, relative to the one above.
class DeepFolder
{
public:
    explicit DeepFolder(const QString &base)
    {
        const QByteArray name(200, 'd');
        int above = open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        m_path = base;
        while (above >= 0 && QFile::encodeName(m_path).size() <= PATH_MAX) {
            if (mkdirat(above, name.constData(), 0700) != 0)
                break;
            m_folders.push_back(above);
            above = openat(above, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            m_path += QLatin1Char('/') + QString::fromLatin1(name);
        }
        if (above >= 0)
            close(above);
    }
    ~DeepFolder()
    {
        const QByteArray name(200, 'd');
        for (auto above = m_folders.rbegin(); above != m_folders.rend(); ++above) {
            unlinkat(*above, name.constData(), AT_REMOVEDIR);
            close(*above);
        }
    }
    DeepFolder(const DeepFolder &) = delete;
    DeepFolder &operator=(const DeepFolder &) = delete;

    // Empty when it could not be made.
    QString path() const { return QFile::encodeName(m_path).size() > PATH_MAX ? m_path : QString(); }

private:
    QString m_path;
    std::vector<int> m_folders; // each folder's parent, open
};

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    std::unique_ptr<DeepFolder> m_deep;

private slots:
    void initTestCase()
    {
        makeFolder(m_files.path() + QStringLiteral("/写真 2024"), {{"a.jpg", "a"}, {"b.jpg", "b"}, {"sub/", ""}});
        writeFile(m_files.path() + QStringLiteral("/note.txt"), "n");
        QVERIFY(QFile::link(m_files.path() + QStringLiteral("/写真 2024"), m_files.path() + QStringLiteral("/link")));
        QVERIFY(QFile::link(m_files.path() + QStringLiteral("/loop"), m_files.path() + QStringLiteral("/loop")));
        m_deep = std::make_unique<DeepFolder>(m_files.path());
        QVERIFY(!m_deep->path().isEmpty());
    }

    void cleanupTestCase()
    {
        m_deep.reset();
    }

    // Answered before the window system is set up: also where there is no
    // display at all, as in a plain terminal.
    void answersWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("display");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("answer"); // on standard output when the exit code is 0, else on standard error
        QTest::addColumn<bool>("wholeAnswer");

        const QString version = QStringLiteral("Quillet ") + QApplication::applicationVersion() + QLatin1Char('\n');
        QTest::newRow("--help") << QStringList{"--help"} << false << 0 << "[フォルダ]" << false;
        QTest::newRow("-h") << QStringList{"-h"} << false << 0 << "起動後に読み込むフォルダ" << false;
        QTest::newRow("--version") << QStringList{"--version"} << false << 0 << version << true;
        QTest::newRow("-v") << QStringList{"-v"} << false << 0 << version << true;
        QTest::newRow("after Qt's own option") << QStringList{"-platform", "offscreen", "--version"} << true << 0
                                               << version << true;
        QTest::newRow("an unknown option") << QStringList{"--no-such-option"} << true << 1 << "'no-such-option'" << false;
    }

    void answersWithoutAWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, display);
        QFETCH(int, exitCode);
        QFETCH(QString, answer);
        QFETCH(bool, wholeAnswer);
        QuilletProcess quillet(arguments, QString(), display ? QuilletProcess::Preparation() : withoutDisplay());
        QVERIFY(quillet.process().waitForFinished(20000));
        QCOMPARE(quillet.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(quillet.process().exitCode(), exitCode);
        const QString printed = QString::fromLocal8Bit(exitCode == 0 ? quillet.process().readAllStandardOutput()
                                                                     : quillet.process().readAllStandardError());
        if (wholeAnswer)
            QCOMPARE(printed, answer);
        else
            QVERIFY2(printed.contains(answer), qPrintable(printed));
        // Quillet itself never started: it would have read its preferences.
        QVERIFY(!QFile::exists(quillet.home() + QStringLiteral("/.config/.quillet_prefs")));
    }

    // The help, line by line: all in Japanese, and its second column starts
    // at one place in a terminal, where a full-width character takes two
    // columns.
    void theHelpReadsInJapaneseInColumns()
    {
        QuilletProcess quillet({QStringLiteral("--help")}, QString(), withoutDisplay());
        QVERIFY(quillet.process().waitForFinished(20000));
        const QStringList expected{
            "使い方：quillet [オプション] [フォルダ]",
            "フォルダの中の項目を一括で名前変更し、フォルダに仕分けます。",
            "",
            "オプション：",
            "  -h, --help     この説明を表示して終了します",
            "  -v, --version  バージョンを表示して終了します",
            "",
            "引数：",
            "  フォルダ       起動後に読み込むフォルダ",
            "",
            "Qt のオプション（-platform、-style など）も使えます。",
            "",
        };
        QCOMPARE(QString::fromUtf8(quillet.process().readAllStandardOutput()).split(QLatin1Char('\n')), expected);
    }

    // Without a display the help reads as with one.
    void theHelpReadsTheSameWithoutADisplay()
    {
        QuilletProcess withDisplay({QStringLiteral("--help"), QStringLiteral("-platform"), QStringLiteral("offscreen")});
        QuilletProcess without({QStringLiteral("--help")}, QString(), withoutDisplay());
        QVERIFY(withDisplay.process().waitForFinished(20000));
        QVERIFY(without.process().waitForFinished(20000));
        const QString help = QString::fromLocal8Bit(withDisplay.process().readAllStandardOutput());
        QVERIFY2(help.contains(QStringLiteral("オプション")), qPrintable(help));
        QCOMPARE(QString::fromLocal8Bit(without.process().readAllStandardOutput()), help);
    }

    void takesTheFolderInAfterTheStartUpWindow_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("workingFolder");

        const QString folder = m_files.path() + QStringLiteral("/写真 2024");
        QTest::newRow("absolute path") << folder << QString();
        QTest::newRow("trailing slash") << folder + QLatin1Char('/') << QString();
        QTest::newRow("relative path") << "写真 2024" << m_files.path();
        QTest::newRow("current folder") << "." << folder;
        QTest::newRow("dots inside") << m_files.path() + QStringLiteral("/./写真 2024/sub/..") << QString();
        QTest::newRow("after --") << "--" << QString();
    }

    void takesTheFolderInAfterTheStartUpWindow()
    {
        QFETCH(QString, argument);
        QFETCH(QString, workingFolder);
        const QString folder = m_files.path() + QStringLiteral("/写真 2024");
        const QStringList arguments = argument == QLatin1String("--") ? QStringList{argument, folder} : QStringList{argument};
        QuilletProcess quillet(arguments, workingFolder);
        const QString taken = QStringLiteral("folder taken in: %1 entries: 3").arg(folder);
        const QString errors = quillet.errorsOnceShown(taken);
        // Taken in after the hand-over, as if chosen in the main window.
        QVERIFY2(errors.indexOf(handedOver) >= 0 && errors.indexOf(handedOver) < errors.indexOf(taken), qPrintable(errors));
        QCOMPARE(quillet.quit(), 0);
    }

    // The heap is tuned inside the process: the program never starts
    // itself again with settings for glibc, and what it starts (the file
    // manager after a run, the browser for the user guide) gets the
    // environment the program was given.
    void whatItStartsGetsTheEnvironmentItWasGiven_data()
    {
        QTest::addColumn<bool>("given");
        QTest::addColumn<QByteArray>("tunables");

        QTest::newRow("no glibc settings") << false << QByteArray();
        QTest::newRow("the user's own") << true << QByteArray("glibc.malloc.check=0");
    }

    void whatItStartsGetsTheEnvironmentItWasGiven()
    {
        const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
        for (const char *plugin : {"/platforms/libqvnc.so", "/generic/libqevdevkeyboardplugin.so"}) {
            if (!QFile::exists(plugins + QLatin1String(plugin)))
                QSKIP(qPrintable(QStringLiteral("Qt's plugin %1 is not installed").arg(QLatin1String(plugin))));
        }
        QFETCH(bool, given);
        QFETCH(QByteArray, tunables);
        QTemporaryDir bin;
        const QString started = bin.path() + QStringLiteral("/environment of the file manager");
        const QuilletProcess::Preparation desktop = desktopThatStartsPrograms(bin.path(), started);
        const QString folder = m_files.path() + QStringLiteral("/写真 2024");
        QuilletProcess quillet({folder}, QString(), [&](QProcess &process, QProcessEnvironment &env) {
            desktop(process, env);
            env.remove(QStringLiteral("GLIBC_TUNABLES"));
            if (given)
                env.insert(QStringLiteral("GLIBC_TUNABLES"), QString::fromLatin1(tunables));
        });
        const QString taken = QStringLiteral("folder taken in: %1 entries: 3").arg(folder);
        QVERIFY2(quillet.errorsOnceShown(taken).contains(taken), qPrintable(quillet.errors()));
        const qint64 pid = quillet.process().processId();

        // The run command; the folder is opened once the run is done.
        pressKeys(quillet.process(), {KEY_LEFTCTRL, KEY_S});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), 20000);
        bool set = false;
        const QByteArray childTunables = valueIn(readFile(started).split('\n'), "GLIBC_TUNABLES", set);
        QCOMPARE(set, given);
        QCOMPARE(childTunables, tunables);
        const QByteArray ownTunables = valueIn(environmentOf(pid), "GLIBC_TUNABLES", set);
        QCOMPARE(set, given);
        QCOMPARE(ownTunables, tunables);
        // Started once, from its own file.
        QCOMPARE(nameOf(pid), QByteArray("quillet"));
        QCOMPARE(quillet.quit(), 0);
    }

    void aFolderLinkIsTakenInByItsPath()
    {
        QuilletProcess quillet({m_files.path() + QStringLiteral("/link")});
        const QString taken = QStringLiteral("folder taken in: %1/link entries: 3").arg(m_files.path());
        QVERIFY2(quillet.errorsOnceShown(taken).contains(taken), qPrintable(quillet.errors()));
        QCOMPARE(quillet.quit(), 0);
    }

    // Said with what is wrong, in the words of the program's other
    // messages; the system's reason where the path cannot be looked at.
    void whatIsNoFolderChangesNothing_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("problem");

        QTest::newRow("a file") << m_files.path() + QStringLiteral("/note.txt") << "フォルダではありません";
        QTest::newRow("inside a file") << m_files.path() + QStringLiteral("/note.txt/a") << "フォルダではありません";
        QTest::newRow("a missing path") << m_files.path() + QStringLiteral("/missing") << "見つかりません";
        QTest::newRow("an empty argument") << QString() << "見つかりません";
        QTest::newRow("a link to itself") << m_files.path() + QStringLiteral("/loop") << "フォルダではありません";
        QTest::newRow("through a link to itself") << m_files.path() + QStringLiteral("/loop/a") << "リンクが多すぎるか循環しています";
        QTest::newRow("a path over the system's limit") << m_deep->path() << "名前かパスが長すぎます";
    }

    void whatIsNoFolderChangesNothing()
    {
        QFETCH(QString, argument);
        QFETCH(QString, problem);
        QuilletProcess quillet({argument});
        const QString errors = quillet.errorsOnceShown(handedOver);
        const QString said = QStringLiteral("quillet: ") + problem + QStringLiteral(": ") + argument + QLatin1Char('\n');
        QVERIFY2(errors.contains(said), qPrintable(errors));
        QVERIFY2(errors.contains(handedOver), qPrintable(errors));
        QCOMPARE(quillet.quit(), 0);
        QVERIFY(!quillet.errors().contains(QStringLiteral("folder taken in")));
    }

    // Arguments are taken byte for byte: a folder from an old camera card,
    // its name in Latin-1, is found under its own name.
    void aFolderNamedInOtherBytesIsTakenIn()
    {
        const QByteArray folder = QFile::encodeName(m_files.path()) + "/caf\xe9";
        QCOMPARE(mkdir(folder.constData(), 0700), 0);
        const auto removed = qScopeGuard([&] { removeTree(folder); });
        for (const char *name : {"/a.jpg", "/b.jpg"}) {
            const int fd = open((folder + name).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            QVERIFY(fd >= 0);
            close(fd);
        }
        QuilletProcess quillet({}, QString(), givenInBytes(QFile::encodeName(m_files.path()) + "/caf\\0351"));
        const QString errors = quillet.errorsOnceShown(QStringLiteral(" entries: 2"));
        QVERIFY2(errors.contains(QStringLiteral("folder taken in: ")) && errors.contains(QStringLiteral(" entries: 2")),
                 qPrintable(errors));
        QVERIFY2(!errors.contains(QStringLiteral("quillet: ")), qPrintable(errors));
        QCOMPARE(quillet.quit(), 0);
    }

    // Raised to what the system allows, as long-running programs do; too
    // few for a window is said before anything is shown, with the program's
    // own words, where the toolkit would stop with a black window or end the
    // program.
    void opensAsManyFilesAsTheSystemAllows()
    {
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &limit), 0);
        if (limit.rlim_max < 64)
            QSKIP("this system's hard limit of open files is below what the window needs");
        QuilletProcess quillet({}, QString(), withOpenFileLimit(12, limit.rlim_max));
        QVERIFY2(quillet.errorsOnceShown(handedOver).contains(handedOver), qPrintable(quillet.errors()));
        const QList<QByteArray> limits = openFileLimitsOf(quillet.process().processId());
        QCOMPARE(limits.size(), 2);
        QCOMPARE(limits[0], limits[1]);
        QCOMPARE(quillet.quit(), 0);
    }

    void tooFewFilesForAWindowIsSaid_data()
    {
        QTest::addColumn<int>("files");

        QTest::newRow("8") << 8;
        QTest::newRow("12") << 12;
        QTest::newRow("63") << 63;
    }

    void tooFewFilesForAWindowIsSaid()
    {
        QFETCH(int, files);
        QuilletProcess quillet({m_files.path() + QStringLiteral("/写真 2024")}, QString(),
                               withOpenFileLimit(static_cast<rlim_t>(files), static_cast<rlim_t>(files)));
        QVERIFY(quillet.process().waitForFinished(20000));
        QCOMPARE(quillet.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(quillet.process().exitCode(), 1);
        const QString errors = QString::fromLocal8Bit(quillet.process().readAllStandardError());
        QCOMPARE(errors, QStringLiteral("quillet: 同時に開けるファイルの数が %1 までに制限されているため起動できません。"
                                        "64 以上にしてください（ulimit -n）。\n")
                             .arg(files));
        // Nothing was started: the preferences were never read.
        QVERIFY(!QFile::exists(quillet.home() + QStringLiteral("/.config/.quillet_prefs")));
    }

    void onlyTheFirstFolderIsTakenIn()
    {
        const QString folder = m_files.path() + QStringLiteral("/写真 2024");
        QuilletProcess quillet({folder, m_files.path()});
        const QString taken = QStringLiteral("folder taken in: %1 entries: 3").arg(folder);
        const QString errors = quillet.errorsOnceShown(taken);
        QVERIFY2(errors.contains(taken), qPrintable(errors));
        QVERIFY(errors.contains(QStringLiteral("%1 から後は読み込みません").arg(m_files.path())));
        QCOMPARE(quillet.quit(), 0);
    }

    // Must stay last: it starts the application object of this process.
    void theFolderIsTakenInAsTheChooserWouldTakeIt()
    {
        const QString folder = m_files.path() + QStringLiteral("/写真 2024");
        FakeDesktop desktop;
        setDesktop(&desktop);
        App *quillet = new App;
        quillet->takeInAfterHandOver(folder);
        quillet->start();
        QVERIFY(!quillet->hasMainWindow());
        QTRY_VERIFY_WITH_TIMEOUT(quillet->hasMainWindow() && quillet->mainWindow()->isVisible(), 3000);
        MainWindow *w = quillet->mainWindow();
        QVERIFY(waitForIntake(w));
        const QStringList names = sourceNames(w);
        const QString pathText = displayBar(w).folderPathLabel()->text();
        QCOMPARE(names, (QStringList{"a.jpg", "b.jpg", "sub"}));
        QCOMPARE(pathText, QStringLiteral("フォルダパス：") + folder + QLatin1Char('/'));
        QVERIFY(quillet->menuBar().runAction->isEnabled());
        QCOMPARE(desktop.choosers, 0);

        takeIn(quillet, desktop, folder);
        QCOMPARE(sourceNames(w), names);
        QCOMPARE(displayBar(w).folderPathLabel()->text(), pathText);
    }
};

QUILLET_TEST_MAIN(CommandLineTest)
#include "test_command_line.moc"
