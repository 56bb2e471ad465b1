// Showing a folder after a run: the file manager's interface on the
// session bus where one offers it, the desktop's handler of folders
// otherwise. The bus is a private one, started by the test with no
// services to start on demand, so no real file manager ever opens.

#include "CoreTestSupport.h"

#include "gui/platform/FileManager.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <optional>

using namespace testing;

namespace {

// A session bus of the test's own, gone with it.
class PrivateSessionBus
{
public:
    PrivateSessionBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !m_folder.isValid())
            return;
        const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
        writeFile(config, "<busconfig><type>session</type><listen>unix:dir=" + QFile::encodeName(m_folder.path())
                              + "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/><allow own=\"*\"/>"
                                "</policy></busconfig>\n");
        m_daemon.start(daemon, {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                                QStringLiteral("--config-file=") + config});
        if (m_daemon.waitForReadyRead(10000))
            m_address = QString::fromLatin1(m_daemon.readLine().trimmed());
    }
    ~PrivateSessionBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    // Empty when no bus could be started.
    QString address() const { return m_address; }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
};

} // namespace

// Stands in for a file manager on the bus.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QList<QStringList> shown;

public slots:
    void ShowFolders(const QStringList &uris, const QString &)
    {
        shown.append(uris);
    }
};

// Catches what goes to the desktop's handler of folders.
class FolderHandler : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> handed;

public slots:
    void open(const QUrl &url) { handed.append(url); }
};

class FileManagerTest : public QObject
{
    Q_OBJECT

    FolderHandler m_handler;
    QTemporaryDir m_files;

    // Shows `folder` and waits for the answer.
    static std::optional<fileManager::ShownBy> show(const QString &folder)
    {
        std::optional<fileManager::ShownBy> how;
        fileManager::showFolder(folder, [&how](fileManager::ShownBy by) { how = by; });
        if (!QTest::qWaitFor([&how] { return how.has_value(); }, 30000))
            return std::nullopt;
        return how;
    }

private slots:
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no private session bus: dbus-daemon is missing or did not start");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_handler, "open");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void aFileManagerOnTheBusShowsTheFolder()
    {
        const QString folder = m_files.filePath(QStringLiteral("写真 2024"));
        QVERIFY(QDir().mkpath(folder));
        FakeFileManager manager;
        QDBusConnection its = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("file manager"));
        QVERIFY(its.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(its.registerService(QStringLiteral("org.freedesktop.FileManager1")));

        QCOMPARE(show(folder), fileManager::ShownBy::FileManager);
        QCOMPARE(manager.shown, QList<QStringList>{{QString::fromLatin1(QUrl::fromLocalFile(folder).toEncoded())}});
        QVERIFY(m_handler.handed.isEmpty());

        its.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("file manager"));
    }

    void withoutOneTheDesktopsHandlerShowsIt()
    {
        QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("org.freedesktop.FileManager1")));
        m_handler.handed.clear();
        QCOMPARE(show(m_files.path()), fileManager::ShownBy::FolderHandler);
        QCOMPARE(m_handler.handed, QList<QUrl>{QUrl::fromLocalFile(m_files.path())});
    }
};

int main(int argc, char **argv)
{
    isolateHome();
    // Without it, the unusable bus of isolateHome stays.
    PrivateSessionBus bus;
    if (!bus.address().isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toLatin1());
    QApplication application(argc, argv);
    FileManagerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_file_manager.moc"
