// Moving entries to the trash from an open folder: where they land, what
// their .trashinfo says, names that clash in the trash, a home without a
// data folder, and trashes that refuse, which leave the entry in place.

#include "CoreTestSupport.h"

#include <QProcess>
#include <QStandardPaths>

#include "core/platform/OpenFolder.h"
#include "core/platform/Trash.h"

#include <QDateTime>
#include <QRegularExpression>

#include <sys/stat.h>

using namespace testing;

namespace {

QByteArray raw(const QString &path)
{
    return QFile::encodeName(path);
}

bool exists(const QByteArray &path)
{
    struct stat st;
    return lstat(path.constData(), &st) == 0;
}

ino_t inodeOf(const QByteArray &path)
{
    struct stat st;
    return lstat(path.constData(), &st) == 0 ? st.st_ino : 0;
}

// A file's contents by the bytes of its path, which need not be UTF-8.
QByteArray contentsAt(const QByteArray &path)
{
    const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    return file.readAll();
}

// The lines of a .trashinfo as key and value; the header as "header".
QMap<QByteArray, QByteArray> trashInfo(const QByteArray &path)
{
    QMap<QByteArray, QByteArray> keys;
    const QByteArrayList lines = contentsAt(path).split('\n');
    keys["header"] = lines.value(0);
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            keys[line.left(equals)] = line.mid(equals + 1);
    }
    return keys;
}

} // namespace

class TrashTest : public QObject
{
    Q_OBJECT

    CaseFolders m_folders;
    QString m_folder;
    QByteArray m_trash;
    OpenFolder m_open;

private slots:
    // Each case gets a folder of its own and a data home of its own that
    // does not exist yet.
    void init()
    {
        const QString home = m_folders.fresh() + QStringLiteral("/home");
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toLocal8Bit());
        m_trash = raw(home) + "/.local/share/Trash";
        m_folder = m_folders.current() + QStringLiteral("/folder");
        QVERIFY(QDir().mkpath(m_folder));
        FileResult opened;
        m_open = OpenFolder::open(m_folder, opened);
        QVERIFY(opened.ok);
    }

    // A file, a folder with what it holds, a link (never its target) and
    // names that need encoding all land in files/ as they were, each with
    // a .trashinfo that gives the original path and the time.
    void anEntryLandsInTheTrashWithItsInfo_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<char>("kind");
        QTest::newRow("file") << QByteArray("photo.jpg") << 'f';
        QTest::newRow("folder with files") << QByteArray("album") << 'd';
        QTest::newRow("link to a file") << QByteArray("link.jpg") << 'l';
        QTest::newRow("spaces, percent, Japanese") << QByteArray("a b%25 写真.jpg") << 'f';
        QTest::newRow("not valid UTF-8") << QByteArray("\xff\xfe-\x80.jpg") << 'f';
    }
    void anEntryLandsInTheTrashWithItsInfo()
    {
        QFETCH(QByteArray, name);
        QFETCH(char, kind);
        const QByteArray folder = raw(m_folder);
        const QByteArray path = folder + '/' + name;
        const QString target = m_folders.filePath(QStringLiteral("target.txt"));
        writeFile(target, "target");
        if (kind == 'd')
            writeFile(QFile::decodeName(path) + QStringLiteral("/inside.txt"), "inside");
        else if (kind == 'l')
            QCOMPARE(symlink(raw(target).constData(), path.constData()), 0);
        else {
            const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(write(fd, "contents", 8), ssize_t(8));
            close(fd);
        }
        const ino_t inode = inodeOf(path);

        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        // By its bytes: a name that is not UTF-8 has no QString of its own.
        const int folderFd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const FileResult trashed = fs::moveToTrash(folderFd, name);
        close(folderFd);
        QVERIFY2(trashed.ok, qPrintable(trashed.reason));
        QVERIFY(!exists(path));
        QCOMPARE(inodeOf(m_trash + "/files/" + name), inode);
        QCOMPARE(readFile(target), QByteArray("target"));
        if (kind == 'd')
            QCOMPARE(readFile(QFile::decodeName(m_trash + "/files/" + name) + QStringLiteral("/inside.txt")),
                     QByteArray("inside"));

        const auto info = trashInfo(m_trash + "/info/" + name + ".trashinfo");
        QCOMPARE(info["header"], QByteArray("[Trash Info]"));
        QCOMPARE(QByteArray::fromPercentEncoding(info["Path"]), path);
        QVERIFY(info["Path"].startsWith('/'));
        // Only characters allowed in a URI stay as they are.
        const QRegularExpression uriCharacters(QStringLiteral("^[A-Za-z0-9/%._~-]+$"));
        QVERIFY(uriCharacters.match(QString::fromLatin1(info["Path"])).hasMatch());
        const QDateTime deleted =
            QDateTime::fromString(QString::fromLatin1(info["DeletionDate"]), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        QVERIFY(deleted.isValid());
        QVERIFY(deleted >= before && deleted <= QDateTime::currentDateTime());
        if (kind == 'f')
            QCOMPARE(contentsAt(m_trash + "/files/" + name), QByteArray("contents"));
        // Qt cannot name these to remove them with the temporary folder.
        unlink((m_trash + "/files/" + name).constData());
        unlink((m_trash + "/info/" + name + ".trashinfo").constData());
    }

    // Names already in the trash, with their info or without it, are never
    // replaced: the entry gets a name of its own with a number, and so
    // does its .trashinfo; a name too long for a .trashinfo is cut.
    void clashingNamesGetNamesOfTheirOwn()
    {
        const QByteArray folder = raw(m_folder);
        for (int i = 0; i < 3; ++i) {
            writeFile(m_folder + QStringLiteral("/a.tar.gz"), QByteArray::number(i));
            QVERIFY(m_open.moveToTrash(QStringLiteral("a.tar.gz")).ok);
        }
        // A file in files/ left without its info still holds its name.
        writeFile(QFile::decodeName(m_trash) + QStringLiteral("/files/b.jpg"), "stray");
        writeFile(m_folder + QStringLiteral("/b.jpg"), "b");
        QVERIFY(m_open.moveToTrash(QStringLiteral("b.jpg")).ok);
        const QString longName = QString(250, QLatin1Char('x')) + QStringLiteral(".jpg");
        writeFile(m_folder + QLatin1Char('/') + longName, "long");
        QVERIFY(m_open.moveToTrash(longName).ok);

        const QString longInTrash = QString(241, QLatin1Char('x')) + QStringLiteral(".jpg");
        QCOMPARE(listing(QFile::decodeName(m_trash + "/files")),
                 (QStringList{"a.2.tar.gz", "a.3.tar.gz", "a.tar.gz", "b.2.jpg", "b.jpg", longInTrash}));
        QCOMPARE(listing(QFile::decodeName(m_trash + "/info")),
                 (QStringList{"a.2.tar.gz.trashinfo", "a.3.tar.gz.trashinfo", "a.tar.gz.trashinfo",
                              "b.2.jpg.trashinfo", longInTrash + QStringLiteral(".trashinfo")}));
        QCOMPARE(readFile(QFile::decodeName(m_trash) + QStringLiteral("/files/a.3.tar.gz")), QByteArray("2"));
        QCOMPARE(readFile(QFile::decodeName(m_trash) + QStringLiteral("/files/b.jpg")), QByteArray("stray"));
        QCOMPARE(QByteArray::fromPercentEncoding(trashInfo(m_trash + "/info/b.2.jpg.trashinfo")["Path"]),
                 folder + "/b.jpg");
        QVERIFY(listing(m_folder).isEmpty());
    }

    // A home with no ~/.local/share, named by XDG_DATA_HOME or by HOME:
    // the trash is made there, and nothing lands in the current folder.
    void aHomeWithoutADataFolderGetsItsTrash_data()
    {
        QTest::addColumn<bool>("dataHomeSet");
        QTest::newRow("XDG_DATA_HOME names a missing folder") << true;
        QTest::newRow("only HOME, without .local") << false;
    }
    void aHomeWithoutADataFolderGetsItsTrash()
    {
        QFETCH(bool, dataHomeSet);
        const QString home = m_folders.current() + QStringLiteral("/bare-home");
        QVERIFY(QDir().mkpath(home));
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.toLocal8Bit());
        if (!dataHomeSet)
            qunsetenv("XDG_DATA_HOME");
        const QString working = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_folder));
        writeFile(m_folder + QStringLiteral("/a.jpg"), "a");

        const FileResult trashed = m_open.moveToTrash(QStringLiteral("a.jpg"));
        QDir::setCurrent(working);
        qputenv("HOME", oldHome);
        QVERIFY2(trashed.ok, qPrintable(trashed.reason));
        const QString trash = dataHomeSet ? QFile::decodeName(m_trash) : home + QStringLiteral("/.local/share/Trash");
        QCOMPARE(listing(trash + QStringLiteral("/files")), QStringList{"a.jpg"});
        QCOMPARE(listing(trash + QStringLiteral("/info")), QStringList{"a.jpg.trashinfo"});
        QCOMPARE(listing(m_folder), QStringList());
    }

    // A trash that cannot be made or written: the entry stays as it was,
    // nothing is left behind in the trash, and the reason is given.
    void aTrashThatRefusesLeavesTheEntry_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("a file where the trash would be") << "trash is a file";
        QTest::newRow("a link where files/ would be") << "files is a link";
        QTest::newRow("info/ cannot be written") << "info";
        QTest::newRow("files/ cannot be written") << "files";
    }
    void aTrashThatRefusesLeavesTheEntry()
    {
        QFETCH(QString, fault);
        const QString trash = QFile::decodeName(m_trash);
        QVERIFY(QDir().mkpath(trash + QStringLiteral("/info")));
        QString unwritable;
        if (fault == QLatin1String("trash is a file")) {
            QVERIFY(QDir(trash).removeRecursively());
            writeFile(trash, "not a folder");
        } else if (fault == QLatin1String("files is a link")) {
            QVERIFY(QFile::link(m_folders.current(), trash + QStringLiteral("/files")));
        } else {
            QVERIFY(QDir().mkpath(trash + QStringLiteral("/files")));
            unwritable = trash + QLatin1Char('/') + fault;
            if (!setUnwritable(unwritable, true))
                QSKIP("this file system cannot make a folder unwritable for root");
        }
        writeFile(m_folder + QStringLiteral("/a.jpg"), "a");

        const FileResult trashed = m_open.moveToTrash(QStringLiteral("a.jpg"));
        if (!unwritable.isEmpty())
            setUnwritable(unwritable, false);
        QVERIFY(!trashed.ok);
        QVERIFY2(trashed.reason.startsWith(QStringLiteral("ゴミ箱に移せません（")), qPrintable(trashed.reason));
        QCOMPARE(readFile(m_folder + QStringLiteral("/a.jpg")), QByteArray("a"));
        if (fault != QLatin1String("trash is a file"))
            QCOMPARE(listing(trash + QStringLiteral("/info")), QStringList());
    }

    // An entry on another file system than the home goes to the trash at
    // the top of its own file system, never copied across; when none can
    // be made there, it stays and the reason says where.
    void anotherFileSystemHasATrashOfItsOwn()
    {
        const QString mountPoint = m_folders.current() + QStringLiteral("/disk");
        FullDisk disk(mountPoint);
        if (!disk.isMounted())
            QSKIP("mounting a file system of its own needs root");
        writeFile(mountPoint + QStringLiteral("/photos/a.jpg"), "a");
        writeFile(mountPoint + QStringLiteral("/photos/b.jpg"), "b");
        FileResult opened;
        const OpenFolder photos = OpenFolder::open(mountPoint + QStringLiteral("/photos"), opened);
        QVERIFY(opened.ok);

        QVERIFY(photos.moveToTrash(QStringLiteral("a.jpg")).ok);
        const QString own = mountPoint + QStringLiteral("/.Trash-%1").arg(getuid());
        QCOMPARE(readFile(own + QStringLiteral("/files/a.jpg")), QByteArray("a"));
        // Relative to the top folder, as the freedesktop rules ask of such a
        // trash: a card mounted elsewhere later is still restored.
        QCOMPARE(QByteArray::fromPercentEncoding(trashInfo(raw(own) + "/info/a.jpg.trashinfo")["Path"]),
                 QByteArray("photos/a.jpg"));
        // And so other programs read it: trash-cli lists it where it was.
        const QString trashList = QStandardPaths::findExecutable(QStringLiteral("trash-list"));
        QVERIFY2(!trashList.isEmpty(), "trash-cli is missing: the set-up installs it");
        QProcess list;
        list.start(trashList, {});
        QVERIFY(list.waitForFinished(30000));
        QVERIFY2(list.readAllStandardOutput().contains(" " + raw(mountPoint) + "/photos/a.jpg\n"),
                 qPrintable(list.readAllStandardError()));
        QVERIFY(!QFileInfo::exists(QFile::decodeName(m_trash) + QStringLiteral("/files/a.jpg")));

        QVERIFY(QDir(own).removeRecursively());
        writeFile(own, "not a folder");
        const FileResult refused = photos.moveToTrash(QStringLiteral("b.jpg"));
        QVERIFY(!refused.ok);
        QVERIFY2(refused.reason.contains(mountPoint), qPrintable(refused.reason));
        QCOMPARE(readFile(mountPoint + QStringLiteral("/photos/b.jpg")), QByteArray("b"));
    }
};

QUILLET_CORE_TEST_MAIN(TrashTest)

#include "test_trash.moc"
