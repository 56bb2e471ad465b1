// The command line: help and the version without a window, a folder given
// to take in after the start-up window, and an argument that is no folder.

#include "TestSupport.h"

#include "gui/app/MenuBar.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QProcess>

using namespace testing;

namespace {

// Quillet started as a process with a home of its own; its start-up steps
// are written to standard error.
class QuilletProcess
{
public:
    QuilletProcess(const QStringList &arguments, const QString &workingFolder = QString(),
                   const QString &tunables = QString())
    {
        QProcessEnvironment env = environmentWithHome(m_home.path());
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quillet.startup.info=true"));
        env.remove(QStringLiteral("GLIBC_TUNABLES"));
        if (!tunables.isEmpty())
            env.insert(QStringLiteral("GLIBC_TUNABLES"), tunables);
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(workingFolder.isEmpty() ? m_home.path() : workingFolder);
        m_process.setReadChannel(QProcess::StandardError);
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/quillet"), arguments);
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

// The glibc settings a running process has.
QString tunablesOf(qint64 pid)
{
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly))
        return QStringLiteral("(unreadable)");
    for (const QByteArray &line : environ.readAll().split('\0')) {
        if (line.startsWith("GLIBC_TUNABLES="))
            return QString::fromLocal8Bit(line.mid(15));
    }
    return {};
}

// Whether the kernel gives huge pages to memory that asks for them only.
bool hugePagesWhenAsked()
{
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return setting.open(QIODevice::ReadOnly) && setting.readAll().contains("[madvise]");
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

    // Large tables are cheaper in huge pages: the program starts itself
    // again, in the same process, with glibc's setting for them added to
    // whatever settings the user gave; one the user set stays as it is.
    // (glibc cuts its variable at the first setting once it has read it:
    // the user's own setting comes first and is what the process shows.)
    void runsWithHugePagesForItsHeap_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shown");

        QTest::newRow("none given") << QString()
                                    << (hugePagesWhenAsked() ? QStringLiteral("glibc.malloc.hugetlb=1") : QString());
        QTest::newRow("others kept") << "glibc.malloc.check=0" << "glibc.malloc.check=0";
        QTest::newRow("the user's own choice") << "glibc.malloc.hugetlb=0" << "glibc.malloc.hugetlb=0";
    }

    void runsWithHugePagesForItsHeap()
    {
        QFETCH(QString, given);
        QFETCH(QString, shown);
        QuilletProcess quillet({}, QString(), given);
        QVERIFY2(quillet.errorsOnceShown(handedOver).contains(handedOver), qPrintable(quillet.errors()));
        QCOMPARE(tunablesOf(quillet.process().processId()), shown);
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
