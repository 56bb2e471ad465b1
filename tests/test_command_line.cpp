// The command line: help and the version without a window, a folder given
// to take in after the start-up window, and an argument that is no folder;
// and what the program leaves to the programs it starts.

#include "TestSupport.h"

#include "gui/app/MenuBar.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QProcess>

#include <functional>
#include <linux/input.h>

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

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;

private slots:
    void initTestCase()
    {
        makeFolder(m_files.path() + QStringLiteral("/写真 2024"), {{"a.jpg", "a"}, {"b.jpg", "b"}, {"sub/", ""}});
        writeFile(m_files.path() + QStringLiteral("/note.txt"), "n");
        QVERIFY(QFile::link(m_files.path() + QStringLiteral("/写真 2024"), m_files.path() + QStringLiteral("/link")));
    }

    void answersWithoutAWindow_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("answer"); // on standard output when the exit code is 0, else on standard error
        QTest::addColumn<bool>("wholeAnswer");

        const QString version = QStringLiteral("Quillet ") + QApplication::applicationVersion() + QLatin1Char('\n');
        QTest::newRow("--help") << "--help" << 0 << "[フォルダ]" << false;
        QTest::newRow("-h") << "-h" << 0 << "起動後に読み込むフォルダ" << false;
        QTest::newRow("--version") << "--version" << 0 << version << true;
        QTest::newRow("-v") << "-v" << 0 << version << true;
        QTest::newRow("an unknown option") << "--no-such-option" << 1 << "'no-such-option'" << false;
    }

    void answersWithoutAWindow()
    {
        QFETCH(QString, argument);
        QFETCH(int, exitCode);
        QFETCH(QString, answer);
        QFETCH(bool, wholeAnswer);
        QuilletProcess quillet({argument});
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

    void whatIsNoFolderChangesNothing_data()
    {
        QTest::addColumn<QString>("argument");

        QTest::newRow("a file") << m_files.path() + QStringLiteral("/note.txt");
        QTest::newRow("a missing path") << m_files.path() + QStringLiteral("/missing");
        QTest::newRow("an empty argument") << QString();
    }

    void whatIsNoFolderChangesNothing()
    {
        QFETCH(QString, argument);
        QuilletProcess quillet({argument});
        const QString errors = quillet.errorsOnceShown(handedOver);
        QVERIFY2(errors.contains(QStringLiteral("quillet: フォルダではありません: ") + argument + QLatin1Char('\n')),
                 qPrintable(errors));
        QVERIFY2(errors.contains(handedOver), qPrintable(errors));
        QCOMPARE(quillet.quit(), 0);
        QVERIFY(!quillet.errors().contains(QStringLiteral("folder taken in")));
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
