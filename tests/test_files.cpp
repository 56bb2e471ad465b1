// What Quillet reads and writes on disk: the folder listing, the
// preferences file, renames that never replace and writes that never leave
// half a file.

#include "CoreTestSupport.h"

#include "core/prefs/PreferencesFile.h"
#include "core/job/FolderIntake.h"
#include "core/job/IntakeReading.h"
#include "core/platform/DateText.h"
#include "core/platform/FileSystem.h"
#include "core/platform/OpenFolder.h"
#include "core/platform/RenameNoReplace.h"

#include <QFile>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace testing;

class FilesTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { removePreferences(); }

    // The reasons a user meets read in Japanese, whichever operation met
    // them; a rare one keeps the system's own text rather than none.
    void reasonsReadInJapanese_data()
    {
        QTest::addColumn<int>("error");
        for (const auto &[name, error] : std::initializer_list<std::pair<const char *, int>>{
                 {"EACCES", EACCES}, {"EPERM", EPERM}, {"EEXIST", EEXIST}, {"ENOENT", ENOENT},
                 {"ENOTDIR", ENOTDIR}, {"EISDIR", EISDIR}, {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT},
                 {"EROFS", EROFS}, {"ENAMETOOLONG", ENAMETOOLONG}, {"EXDEV", EXDEV}, {"EBUSY", EBUSY},
                 {"EIO", EIO}, {"ELOOP", ELOOP}, {"ENOTEMPTY", ENOTEMPTY}, {"EINVAL", EINVAL},
                 {"EMFILE", EMFILE}, {"ENFILE", ENFILE}, {"ENOMEM", ENOMEM}, {"ETXTBSY", ETXTBSY},
                 {"EFBIG", EFBIG}, {"EMLINK", EMLINK}, {"EAGAIN", EAGAIN}, {"EINTR", EINTR},
                 {"ENODEV", ENODEV}, {"ENXIO", ENXIO}, {"ESTALE", ESTALE}, {"ENOTSUP", ENOTSUP}})
            QTest::newRow(name) << error;
    }
    void reasonsReadInJapanese()
    {
        QFETCH(int, error);
        const FileResult failed = FileResult::failed(error);
        QVERIFY(!failed.ok);
        QCOMPARE(failed.error, error);
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        QVERIFY2(!failed.reason.isEmpty() && !failed.reason.contains(latin), qPrintable(failed.reason));
    }

    // What real operations answer, word for word, and a reason with no
    // words of the program's own.
    void reasonsOfRealOperations()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("note.txt")), "x");
        DirEntry entry;
        QCOMPARE(fs::statPath(dir.filePath(QStringLiteral("missing")), entry).reason, QStringLiteral("見つかりません"));
        QCOMPARE(fs::statPath(dir.filePath(QStringLiteral("note.txt/a")), entry).reason,
                 QStringLiteral("フォルダではありません"));
        QCOMPARE(fs::statPath(dir.filePath(QString(300, QLatin1Char('x'))), entry).reason,
                 QStringLiteral("名前かパスが長すぎます"));
        QCOMPARE(fs::makeFolders(dir.filePath(QStringLiteral("note.txt/sub"))).reason,
                 QStringLiteral("フォルダではありません"));
        QCOMPARE(FileResult::failed(EDOM).reason, QString::fromLocal8Bit(std::strerror(EDOM)));
    }

    void intakeListsDirectEntriesInNameOrder()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("b.txt")), "bb");
        writeFile(dir.filePath(QStringLiteral("a.jpg")), QByteArray(1234567, 'x'));
        writeFile(dir.filePath(QStringLiteral(".DS_Store")), "junk");
        writeFile(dir.filePath(QStringLiteral("raw/inside.txt")), "not listed");
        writeFile(dir.filePath(QStringLiteral("写真 1.png")), "");
        // In the order of the texts: UTF-16 puts a character outside the
        // BMP before a full-width one, where their bytes go the other way.
        writeFile(dir.filePath(QStringLiteral("Ａ.txt")), "");
        writeFile(dir.filePath(QStringLiteral("\U0001F4F7.png")), "");
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("a.jpg")), dir.filePath(QStringLiteral("link.jpg"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("dangling"))));

        const FolderIntake intake = takeInFolder(dir.path());
        QVERIFY(intake.result.ok);
        // Every entry counts, the dot-entry too; only the dot-entry gets no row.
        QCOMPARE(intake.entryCount, qsizetype(9));
        QStringList names;
        for (const SourceRow &row : intake.rows)
            names << row.name;
        QCOMPARE(names, (QStringList{"a.jpg", "b.txt", "dangling", "link.jpg", "raw", "写真 1.png",
                                     QStringLiteral("\U0001F4F7.png"), "Ａ.txt"}));

        const SourceRow &photo = intake.rows[0];
        QCOMPARE(photo.extension(), QStringLiteral("jpg"));
        QCOMPARE(photo.size, std::int64_t(1234567));
        QVERIFY(!photo.createdText().isEmpty());
        // A link shows its target's size under its own name.
        QCOMPARE(intake.rows[3].size, std::int64_t(1234567));
        QCOMPARE(intake.rows[4].extension(), QString());
    }

    // A copy (cp, a camera card's import) gets a new birth time but keeps
    // its modification time; a file changed later keeps its birth time.
    void creationDateIsTheEarlierOfBirthAndChange_data()
    {
        QTest::addColumn<int>("daysChangedFromNow");
        QTest::addColumn<int>("daysMadeFromNow");
        QTest::newRow("copied long after it was made") << -2000 << -2000;
        QTest::newRow("changed after it was made") << 40 << 0;
    }
    void creationDateIsTheEarlierOfBirthAndChange()
    {
        QFETCH(int, daysChangedFromNow);
        QFETCH(int, daysMadeFromNow);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        writeFile(path, "jpeg");
        if (!QFileInfo(path).birthTime().isValid())
            QSKIP("this file system keeps no birth time");
        const QDateTime now = QDateTime::currentDateTime();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(now.addDays(daysChangedFromNow), QFileDevice::FileModificationTime));
        file.close();

        const FolderIntake intake = takeInFolder(dir.path());
        QCOMPARE(intake.rows.size(), size_t(1));
        QCOMPARE(intake.rows[0].createdText(), dateText(now.addDays(daysMadeFromNow).toSecsSinceEpoch()));
    }

    void intakeOfAMissingFolderFails()
    {
        QTemporaryDir dir;
        const FolderIntake intake = takeInFolder(dir.filePath(QStringLiteral("missing")));
        QVERIFY(!intake.result.ok);
        QVERIFY(!intake.result.reason.isEmpty());
        QCOMPARE(intake.entryCount, qsizetype(0));
    }

    // A read that another thread watches counts what it has read, and ends
    // after the entry it is reading once told to stop.
    void aReadingCountsItsEntriesAndStopsWhenTold()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 50; ++i)
            writeFile(dir.filePath(QStringLiteral("p%1.jpg").arg(i)), "");

        IntakeReading whole;
        const FolderIntake read = whole.read(dir.path(), NameComparison::Natural);
        QVERIFY(read.result.ok);
        QCOMPARE(read.rows.size(), size_t(50));
        QCOMPARE(whole.entriesRead(), qsizetype(50));

        IntakeReading stopped;
        stopped.stop();
        const FolderIntake cut = stopped.read(dir.path(), NameComparison::Natural);
        QVERIFY(!cut.result.ok);
        QCOMPARE(cut.result.error, ECANCELED);
        QVERIFY(cut.rows.empty());
        QCOMPARE(stopped.entriesRead(), qsizetype(1));

        // Stopped while it lists.
        const FolderListing part = fs::listFolder(dir.path(), [](qsizetype entriesRead) { return entriesRead < 10; });
        QCOMPARE(part.result.error, ECANCELED);
        QCOMPARE(part.entries.size(), size_t(10));
    }

    // A large folder is put in name order beside its reading: every entry
    // keeps what was read of it, whatever order the folder gives.
    // With room for one more open file only, the folder opens but cannot
    // stay open for its entries to be looked at: a failure, not a folder
    // that seems empty.
    void aFolderThatCannotStayOpenIsAFailureNotAnEmptyFolder()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("a.jpg")), "x");
        struct rlimit normal;
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &normal), 0);
        struct rlimit few = normal;
        few.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &few), 0);
        std::vector<int> taken;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            taken.push_back(fd);
        QVERIFY(!taken.empty());
        ::close(taken.back());
        taken.pop_back();
        const FolderListing listing = fs::listFolder(dir.path());
        for (int fd : taken)
            ::close(fd);
        setrlimit(RLIMIT_NOFILE, &normal);
        QVERIFY(!listing.result.ok);
        QCOMPARE(listing.result.error, EMFILE);
        QVERIFY(fs::listFolder(dir.path()).result.ok);
    }

    // Large enough that the names are sorted on a second thread, which then
    // looks at entries beside the first.
    void aLargeListingIsInNameOrderWithEachEntrysOwnData()
    {
        QTemporaryDir dir;
        const int count = 25000;
        QStringList names;
        for (int i = 0; i < count; ++i) {
            // Mixed case, marks and lengths; made in an order of their own.
            const int n = (i * 7919) % count;
            names << QStringLiteral("%1%2_%3.jpg").arg(n % 3 == 0 ? "Img" : n % 3 == 1 ? "img" : "写真").arg(n).arg(n % 7);
            writeFile(dir.filePath(names.last()), QByteArray(n % 97, 'x'));
        }
        const FolderListing listing = fs::listFolder(dir.path());
        QVERIFY(listing.result.ok);
        QCOMPARE(listing.entries.size(), size_t(count));
        names.sort();
        for (int i = 0; i < count; ++i) {
            const ListedEntry &entry = listing.entries[static_cast<size_t>(i)];
            const QString name = listing.nameOf(entry);
            QCOMPARE(name, names[i]);
            const int n = name.mid(name.startsWith(QStringLiteral("写真")) ? 2 : 3).section(QLatin1Char('_'), 0, 0).toInt();
            QCOMPARE(entry.size, std::int64_t(n % 97));
        }
        // Stopped, it holds the entries it looked at (the second thread may
        // have looked at a few more before it heard), in name order.
        const FolderListing part = fs::listFolder(dir.path(), [](qsizetype entriesRead) { return entriesRead < 21000; });
        QCOMPARE(part.result.error, ECANCELED);
        QVERIFY(part.entries.size() >= size_t(21000) && part.entries.size() < size_t(count));
        QVERIFY(std::is_sorted(part.entries.begin(), part.entries.end(), [&part](const ListedEntry &a, const ListedEntry &b) {
            return part.nameOf(a) < part.nameOf(b);
        }));
        for (const ListedEntry &entry : part.entries) {
            const QString name = part.nameOf(entry);
            const int n = name.mid(name.startsWith(QStringLiteral("写真")) ? 2 : 3).section(QLatin1Char('_'), 0, 0).toInt();
            QCOMPARE(entry.size, std::int64_t(n % 97));
        }
    }

    void firstLaunchCreatesAnEmptyFile()
    {
        QDir(configFolder()).removeRecursively();
        PreferencesFile prefs;
        QVERIFY(prefs.load(QStringLiteral(".quillet_prefs")).ok);
        QVERIFY(QFile::exists(prefPath()));
        QCOMPARE(readFile(prefPath()), QByteArray());
        QCOMPARE(prefs.value(QStringLiteral("pref"), QStringLiteral("0,0,1")), QStringLiteral("0,0,1"));
        QVERIFY(prefs.save().ok);
        QCOMPARE(readFile(prefPath()), QByteArray());
    }

    void otherPairsSurviveInTheirOrder()
    {
        writeFile(prefPath(), "window\r\n10,20\r\nPREF\r\n1,0,2\r\nlast\r\n");
        PreferencesFile prefs;
        QVERIFY(prefs.load(QStringLiteral(".quillet_prefs")).ok);
        QCOMPARE(prefs.value(QStringLiteral("pref"), QString()), QStringLiteral("1,0,2"));
        prefs.setValue(QStringLiteral("pref"), QStringLiteral("0,1,1"));
        QVERIFY(prefs.save().ok);
        QCOMPARE(readFile(prefPath()), QByteArray("window\n10,20\nPREF\n0,1,1\nlast\n\n"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(configFolder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("quillet")),
                 QStringList{".quillet_prefs"});
    }

    // Whatever the other lines hold, they come back byte for byte.
    void junkAndLargeFilesKeepTheirOtherLines_data()
    {
        QTest::addColumn<QByteArray>("others");
        QByteArray junk;
        for (int b = 0; b < 256; ++b)
            if (b != '\n' && b != '\r')
                junk += char(b);
        QTest::newRow("binary junk") << QByteArray("window\n10,20\n" + junk + "\n" + junk.left(9) + "\n");
        QTest::newRow("invalid UTF-8 and Shift_JIS") << QByteArray("\xff\xfe\n\x83\x74\x83\x40\x83\x43\x83\x8b\n");
        QByteArray large;
        while (large.size() < 1000 * 1000)
            large += "a name of some length\nand its value, also of some length\n";
        QTest::newRow("1 MB") << large;
    }
    void junkAndLargeFilesKeepTheirOtherLines()
    {
        QFETCH(QByteArray, others);
        writeFile(prefPath(), others);
        PreferencesFile prefs;
        QVERIFY(prefs.load(QStringLiteral(".quillet_prefs")).ok);
        QCOMPARE(prefs.value(QStringLiteral("pref"), QStringLiteral("0,0,1")), QStringLiteral("0,0,1"));
        prefs.setValue(QStringLiteral("pref"), QStringLiteral("1,0,2"));
        QVERIFY(prefs.save().ok);
        QCOMPARE(readFile(prefPath()), others + "pref\n1,0,2\n");
    }

    void aFolderInPlaceOfTheFileIsLeftAlone()
    {
        QVERIFY(QDir().mkpath(prefPath() + QStringLiteral("/keep")));
        PreferencesFile prefs;
        QVERIFY(!prefs.load(QStringLiteral(".quillet_prefs")).ok);
        prefs.setValue(QStringLiteral("pref"), QStringLiteral("1,1,1"));
        QVERIFY(!prefs.save().ok);
        QVERIFY(QFileInfo(prefPath() + QStringLiteral("/keep")).isDir());
    }

    // Only a regular file of a size a preferences file can have is read:
    // anything else starts Quillet with the defaults at once and is left
    // as it is.
    void aFileThatIsNotOursIsNeitherReadNorOverwritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a pipe") << QStringLiteral("pipe");
        QTest::newRow("a link to /dev/zero") << QStringLiteral("zero");
        QTest::newRow("10 MB") << QStringLiteral("large");
    }
    void aFileThatIsNotOursIsNeitherReadNorOverwritten()
    {
        QFETCH(QString, kind);
        QDir().mkpath(configFolder());
        const QByteArray path = QFile::encodeName(prefPath());
        QByteArray large;
        if (kind == QLatin1String("pipe")) {
            QCOMPARE(mkfifo(path.constData(), 0600), 0);
        } else if (kind == QLatin1String("zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), prefPath()));
        } else {
            while (large.size() < 10 * 1024 * 1024)
                large += "a name of some length\nand its value, also of some length\n";
            writeFile(prefPath(), large);
        }
        PreferencesFile prefs;
        std::atomic<bool> returned = false;
        FileResult loaded;
        std::thread reader([&] {
            loaded = prefs.load(QStringLiteral(".quillet_prefs"));
            returned = true;
        });
        const bool inTime = QTest::qWaitFor([&] { return returned.load(); }, 5000);
        if (!inTime) {
            // Lets an open that waits for a writer go on, so the test ends.
            const int writer = open(path.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                close(writer);
        }
        reader.join();
        QVERIFY(inTime);
        QVERIFY(!loaded.ok);
        QCOMPARE(prefs.value(QStringLiteral("pref"), QStringLiteral("0,0,1")), QStringLiteral("0,0,1"));
        prefs.setValue(QStringLiteral("pref"), QStringLiteral("1,1,1"));
        QVERIFY(!prefs.save().ok);
        const QFileInfo kept(prefPath());
        if (kind == QLatin1String("pipe")) {
            struct stat st;
            QVERIFY(lstat(path.constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        } else if (kind == QLatin1String("zero")) {
            QCOMPARE(kept.symLinkTarget(), QStringLiteral("/dev/zero"));
        } else {
            QCOMPARE(readFile(prefPath()), large);
        }
        QFile::remove(prefPath());
    }

    // A full disk: the preferences written at quit keep the old file
    // whole instead of leaving it empty.
    void aFullDiskKeepsThePreferencesWhole()
    {
        FullDisk disk(configFolder());
        if (!disk.isMounted())
            QSKIP("mounting a small file system takes root");
        writeFile(prefPath(), "other\nkept\npref\n0,0,1\n");
        PreferencesFile prefs;
        QVERIFY(prefs.load(QStringLiteral(".quillet_prefs")).ok);
        prefs.setValue(QStringLiteral("pref"), QStringLiteral("1,1,2"));
        disk.fill();
        QVERIFY(!prefs.save().ok);
        QCOMPARE(readFile(prefPath()), QByteArray("other\nkept\npref\n0,0,1\n"));
        QCOMPARE(listing(configFolder()), (QStringList{".filler", ".quillet_prefs"}));
    }

    // A write cut short (here by a file size limit) never replaces the old
    // file; no temporary file is left.
    void aWriteCutShortKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        writeFile(path, "old contents\n");
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit normal;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &normal), 0);
        struct rlimit small = normal;
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const FileResult written = fs::writeFileAtomically(path, QByteArray(100000, 'n'));
        setrlimit(RLIMIT_FSIZE, &normal);
        QVERIFY(!written.ok);
        QVERIFY(!written.reason.isEmpty());
        QCOMPARE(readFile(path), QByteArray("old contents\n"));
        QCOMPARE(listing(dir.path()), QStringList{"out.txt"});
    }

    void anUnreadableFileIsNotOverwritten()
    {
        if (geteuid() == 0)
            QSKIP("root reads every file");
        writeFile(prefPath(), "secret\nvalue\n");
        QFile::setPermissions(prefPath(), QFileDevice::WriteOwner);
        PreferencesFile prefs;
        QVERIFY(!prefs.load(QStringLiteral(".quillet_prefs")).ok);
        QVERIFY(!prefs.save().ok);
        QFile::setPermissions(prefPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readFile(prefPath()), QByteArray("secret\nvalue\n"));
    }

    void renameNeverReplaces()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("a.jpg")), "first");
        writeFile(dir.filePath(QStringLiteral("b.jpg")), "second");
        FileResult opened;
        const OpenFolder folder = OpenFolder::open(dir.path(), opened);
        QVERIFY(opened.ok);
        const FileResult refused = folder.rename(QStringLiteral("a.jpg"), QStringLiteral("b.jpg"));
        QVERIFY(!refused.ok);
        QVERIFY(!refused.reason.isEmpty());
        QCOMPARE(readFile(dir.filePath(QStringLiteral("a.jpg"))), QByteArray("first"));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("b.jpg"))), QByteArray("second"));
        // Its own name is no collision.
        QVERIFY(folder.rename(QStringLiteral("a.jpg"), QStringLiteral("a.jpg")).ok);
        QVERIFY(folder.rename(QStringLiteral("a.jpg"), QStringLiteral("c.jpg")).ok);
        QCOMPARE(readFile(dir.filePath(QStringLiteral("c.jpg"))), QByteArray("first"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("a.jpg"))));
        QVERIFY(!folder.rename(QStringLiteral("a.jpg"), QStringLiteral("d.jpg")).ok);
        // Nor is an entry that is gone renamed onto its own name.
        QVERIFY(!folder.rename(QStringLiteral("a.jpg"), QStringLiteral("a.jpg")).ok);

        // Moves never replace either.
        QVERIFY(folder.makeFolder(QStringLiteral("sub")).ok);
        QVERIFY(!folder.makeFolder(QStringLiteral("sub")).ok);
        const OpenFolder sub = folder.sub(QStringLiteral("sub"), opened);
        QVERIFY(opened.ok);
        writeFile(dir.filePath(QStringLiteral("sub/b.jpg")), "inside");
        QVERIFY(!folder.moveInto(QStringLiteral("b.jpg"), sub).ok);
        QCOMPARE(readFile(dir.filePath(QStringLiteral("sub/b.jpg"))), QByteArray("inside"));
        QVERIFY(folder.moveInto(QStringLiteral("c.jpg"), sub).ok);
        QCOMPARE(readFile(dir.filePath(QStringLiteral("sub/c.jpg"))), QByteArray("first"));
    }

    // The way taken where the file system refuses RENAME_NOREPLACE never
    // replaces anything either, and leaves no placeholder when it fails.
    void renamingByClaimingTheNameNeverReplaces_data()
    {
        QTest::addColumn<bool>("fromFolder");
        QTest::addColumn<QString>("taken"); // what holds the new name: "", "file", "folder", "link"
        QTest::newRow("a file to a free name") << false << "";
        QTest::newRow("a folder to a free name") << true << "";
        QTest::newRow("a file onto a file") << false << "file";
        QTest::newRow("a file onto an empty folder") << false << "folder";
        QTest::newRow("a folder onto an empty folder") << true << "folder";
        QTest::newRow("a folder onto a file") << true << "file";
        QTest::newRow("a file onto a dangling link") << false << "link";
    }
    void renamingByClaimingTheNameNeverReplaces()
    {
        QFETCH(bool, fromFolder);
        QFETCH(QString, taken);
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral("from"));
        const QString to = dir.filePath(QStringLiteral("to"));
        writeFile(fromFolder ? from + QStringLiteral("/inside") : from, "moving");
        if (taken == QLatin1String("file"))
            writeFile(to, "staying");
        else if (taken == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(to));
        else if (taken == QLatin1String("link"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), to));
        const QStringList before = listing(dir.path());

        const int fd = open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int error = fs::renameByClaiming(fd, "from", fd, "to");
        close(fd);
        if (taken.isEmpty()) {
            QCOMPARE(error, 0);
            QCOMPARE(listing(dir.path()), QStringList{"to"});
            QCOMPARE(readFile(fromFolder ? to + QStringLiteral("/inside") : to), QByteArray("moving"));
            return;
        }
        QCOMPARE(error, EEXIST);
        QCOMPARE(listing(dir.path()), before);
        QCOMPARE(readFile(fromFolder ? from + QStringLiteral("/inside") : from), QByteArray("moving"));
        if (taken == QLatin1String("file"))
            QCOMPARE(readFile(to), QByteArray("staying"));
        else if (taken == QLatin1String("folder"))
            QVERIFY(QDir(to).isEmpty());
        else
            QCOMPARE(QFileInfo(to).symLinkTarget(), dir.filePath(QStringLiteral("nowhere")));
    }

    // The preferences replace the old file rather than write into it: a
    // second name of the old file (a hard link) still holds it whole.
    void thePreferencesReplaceTheOldFile()
    {
        writeFile(prefPath(), "pref\n0,0,1\n");
        const QString second = configFolder() + QStringLiteral("/second-name");
        QVERIFY(QFile::remove(second) || !QFile::exists(second));
        QCOMPARE(link(QFile::encodeName(prefPath()).constData(), QFile::encodeName(second).constData()), 0);
        PreferencesFile prefs;
        QVERIFY(prefs.load(QStringLiteral(".quillet_prefs")).ok);
        prefs.setValue(QStringLiteral("pref"), QStringLiteral("1,1,2"));
        QVERIFY(prefs.save().ok);
        QCOMPARE(readFile(prefPath()), QByteArray("pref\n1,1,2\n"));
        QCOMPARE(readFile(second), QByteArray("pref\n0,0,1\n"));
        QFile::remove(second);
    }

    // A folder renamed and replaced by a link while it is open: the work
    // stays in the folder that was opened, and no link is followed out.
    void anOpenFolderStaysWhereItWas()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("photos"));
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        writeFile(source + QStringLiteral("/a.jpg"), "a");
        writeFile(elsewhere + QStringLiteral("/a.jpg"), "other");
        FileResult opened;
        const OpenFolder folder = OpenFolder::open(source, opened);
        QVERIFY(opened.ok);
        QVERIFY(QDir().rename(source, dir.filePath(QStringLiteral("moved"))));
        QVERIFY(QFile::link(elsewhere, source));

        QVERIFY(folder.rename(QStringLiteral("a.jpg"), QStringLiteral("b.jpg")).ok);
        QCOMPARE(readFile(dir.filePath(QStringLiteral("moved/b.jpg"))), QByteArray("a"));
        QCOMPARE(listing(elsewhere), QStringList{QStringLiteral("a.jpg")});

        // A link in place of a sub-folder is not opened as one.
        QVERIFY(QFile::link(elsewhere, dir.filePath(QStringLiteral("moved/jpg"))));
        QVERIFY(!folder.isRealFolder(QStringLiteral("jpg")));
        folder.sub(QStringLiteral("jpg"), opened);
        QVERIFY(!opened.ok);
    }

    void atomicWriteReplacesTheWholeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        writeFile(path, QByteArray(10000, 'a'));
        QVERIFY(fs::writeFileAtomically(path, "short\n").ok);
        QCOMPARE(readFile(path), QByteArray("short\n"));
        QVERIFY(!fs::writeFileAtomically(dir.filePath(QStringLiteral("no/such/folder/x")), "x").ok);
        // A name as long as the file system takes: its temporary file fits too.
        const QString longest = dir.filePath(QString(255, QLatin1Char('n')));
        QVERIFY(fs::writeFileAtomically(longest, "long\n").ok);
        QCOMPARE(readFile(longest), QByteArray("long\n"));
    }
};

QUILLET_CORE_TEST_MAIN(FilesTest)
#include "test_files.moc"
