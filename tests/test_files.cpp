// What Quillet reads and writes on disk: the folder listing and the
// preferences file.

#include "TestSupport.h"

#include "app/App.h"
#include "app/PrefModule.h"
#include "job/FolderIntake.h"
#include "platform/DateText.h"
#include "platform/FileSystem.h"
#include "platform/OpenFolder.h"
#include "ui/PrefWindow.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>

#include <unistd.h>

using namespace testing;

class FilesTest : public QObject
{
    Q_OBJECT

    QString configFolder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    }
    QString prefPath() const { return configFolder() + QStringLiteral("/.quillet_prefs"); }

private slots:
    void init()
    {
        QFile::remove(prefPath());
        QDir(prefPath()).removeRecursively();
    }

    void intakeListsDirectEntriesInNameOrder()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("b.txt")), "bb");
        writeFile(dir.filePath(QStringLiteral("a.jpg")), QByteArray(1234567, 'x'));
        writeFile(dir.filePath(QStringLiteral(".DS_Store")), "junk");
        writeFile(dir.filePath(QStringLiteral("raw/inside.txt")), "not listed");
        writeFile(dir.filePath(QStringLiteral("写真 1.png")), "");
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("a.jpg")), dir.filePath(QStringLiteral("link.jpg"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("dangling"))));

        const FolderIntake intake = takeInFolder(dir.path());
        QVERIFY(intake.result.ok);
        // Every entry counts, the dot-entry too; only the dot-entry gets no row.
        QCOMPARE(intake.entryCount, qsizetype(7));
        QStringList names;
        for (const SourceRow &row : intake.rows)
            names << row[SourceRow::Name];
        QCOMPARE(names, (QStringList{"a.jpg", "b.txt", "dangling", "link.jpg", "raw", "写真 1.png"}));

        const SourceRow &photo = intake.rows[0];
        QCOMPARE(photo[SourceRow::Extension], QStringLiteral("jpg"));
        QCOMPARE(photo[SourceRow::SizeKey], QStringLiteral("000001234567"));
        QCOMPARE(photo[SourceRow::Size], QStringLiteral("1,234,567 byte"));
        QVERIFY(!photo[SourceRow::Created].isEmpty());
        // A link shows its target's size under its own name.
        QCOMPARE(intake.rows[3][SourceRow::SizeKey], QStringLiteral("000001234567"));
        QCOMPARE(intake.rows[4][SourceRow::Extension], QString());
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
        QCOMPARE(intake.rows[0][SourceRow::Created], dateText(now.addDays(daysMadeFromNow).toSecsSinceEpoch()));
    }

    void intakeOfAMissingFolderFails()
    {
        QTemporaryDir dir;
        const FolderIntake intake = takeInFolder(dir.filePath(QStringLiteral("missing")));
        QVERIFY(!intake.result.ok);
        QVERIFY(!intake.result.reason.isEmpty());
        QCOMPARE(intake.entryCount, qsizetype(0));
    }

    void firstLaunchCreatesAnEmptyFile()
    {
        QDir(configFolder()).removeRecursively();
        PrefModule prefs;
        QVERIFY(prefs.InitPrefFile(QStringLiteral(".quillet_prefs")).ok);
        QVERIFY(QFile::exists(prefPath()));
        QCOMPARE(readFile(prefPath()), QByteArray());
        QCOMPARE(prefs.GetPrefString(QStringLiteral("pref"), QStringLiteral("0,0,1")), QStringLiteral("0,0,1"));
        QVERIFY(prefs.WritePrefsFile().ok);
        QCOMPARE(readFile(prefPath()), QByteArray());
    }

    void otherPairsSurviveInTheirOrder()
    {
        writeFile(prefPath(), "window\r\n10,20\r\nPREF\r\n1,0,2\r\nlast\r\n");
        PrefModule prefs;
        QVERIFY(prefs.InitPrefFile(QStringLiteral(".quillet_prefs")).ok);
        QCOMPARE(prefs.GetPrefString(QStringLiteral("pref"), QString()), QStringLiteral("1,0,2"));
        prefs.SetPrefString(QStringLiteral("pref"), QStringLiteral("0,1,1"));
        QVERIFY(prefs.WritePrefsFile().ok);
        QCOMPARE(readFile(prefPath()), QByteArray("window\n10,20\nPREF\n0,1,1\nlast\n\n"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(configFolder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("quillet")),
                 QStringList{".quillet_prefs"});
    }

    // Whatever the other lines hold, they come back byte for byte.
    void junkAndHugeFilesKeepTheirOtherLines_data()
    {
        QTest::addColumn<QByteArray>("others");
        QByteArray junk;
        for (int b = 0; b < 256; ++b)
            if (b != '\n' && b != '\r')
                junk += char(b);
        QTest::newRow("binary junk") << QByteArray("window\n10,20\n" + junk + "\n" + junk.left(9) + "\n");
        QTest::newRow("invalid UTF-8 and Shift_JIS") << QByteArray("\xff\xfe\n\x83\x74\x83\x40\x83\x43\x83\x8b\n");
        QByteArray huge;
        while (huge.size() < 10 * 1024 * 1024)
            huge += "a name of some length\nand its value, also of some length\n";
        QTest::newRow("10 MB") << huge;
    }
    void junkAndHugeFilesKeepTheirOtherLines()
    {
        QFETCH(QByteArray, others);
        writeFile(prefPath(), others);
        PrefModule prefs;
        QVERIFY(prefs.InitPrefFile(QStringLiteral(".quillet_prefs")).ok);
        QCOMPARE(prefs.GetPrefString(QStringLiteral("pref"), QStringLiteral("0,0,1")), QStringLiteral("0,0,1"));
        prefs.SetPrefString(QStringLiteral("pref"), QStringLiteral("1,0,2"));
        QVERIFY(prefs.WritePrefsFile().ok);
        QCOMPARE(readFile(prefPath()), others + "pref\n1,0,2\n");
    }

    // Quillet starts and quits with such a file and a missing config
    // folder alike.
    void startAndQuitWhateverTheFile()
    {
        for (const QByteArray &contents : {QByteArrayLiteral("\0\xff\x01junk\r\rpref\r\x80"), QByteArray()}) {
            if (contents.isEmpty())
                QDir(configFolder()).removeRecursively();
            else
                writeFile(prefPath(), contents);
            App app;
            app.Event_Open();
            app.Event_Close();
            QVERIFY(QFileInfo(prefPath()).isFile());
            if (!contents.isEmpty())
                QCOMPARE(readFile(prefPath()), QByteArrayLiteral("\0\xff\x01junk\n\npref\n\x80\n"));
        }
    }

    // A speed the program does not know shows as "標準" and is written back
    // as one it can read.
    void anUnknownSpeedBecomesStandard_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("above fast") << QByteArray("pref\n0,0,7\n") << QByteArray("pref\n0,0,1\n");
        QTest::newRow("negative") << QByteArray("pref\n1,0,-1\n") << QByteArray("pref\n1,0,1\n");
    }
    void anUnknownSpeedBecomesStandard()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        writeFile(prefPath(), stored);
        App app;
        app.Event_Open();
        QCOMPARE(app.TimerSpeed, 1);
        PrefWindow *pref = app.prefWindow();
        pref->show();
        QCOMPARE(pref->PrefPopup->currentText(), QStringLiteral("標準"));
        QTest::mouseClick(pref->PrefButton[1], Qt::LeftButton);
        app.Event_Close();
        QCOMPARE(readFile(prefPath()), written);
    }

    void aFolderInPlaceOfTheFileIsLeftAlone()
    {
        QVERIFY(QDir().mkpath(prefPath() + QStringLiteral("/keep")));
        PrefModule prefs;
        QVERIFY(!prefs.InitPrefFile(QStringLiteral(".quillet_prefs")).ok);
        prefs.SetPrefString(QStringLiteral("pref"), QStringLiteral("1,1,1"));
        QVERIFY(!prefs.WritePrefsFile().ok);
        QVERIFY(QFileInfo(prefPath() + QStringLiteral("/keep")).isDir());
    }

    void anUnreadableFileIsNotOverwritten()
    {
        if (geteuid() == 0)
            QSKIP("root reads every file");
        writeFile(prefPath(), "secret\nvalue\n");
        QFile::setPermissions(prefPath(), QFileDevice::WriteOwner);
        PrefModule prefs;
        QVERIFY(!prefs.InitPrefFile(QStringLiteral(".quillet_prefs")).ok);
        QVERIFY(!prefs.WritePrefsFile().ok);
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

    void removeTakesOneEntryOnly()
    {
        QTemporaryDir dir;
        FileResult opened;
        const OpenFolder folder = OpenFolder::open(dir.path(), opened);
        writeFile(dir.filePath(QStringLiteral("target.txt")), "kept");
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("target.txt")), dir.filePath(QStringLiteral("link.txt"))));
        QVERIFY(folder.remove(QStringLiteral("link.txt")).ok);
        QCOMPARE(readFile(dir.filePath(QStringLiteral("target.txt"))), QByteArray("kept"));

        const QString full = dir.filePath(QStringLiteral("full"));
        writeFile(full + QStringLiteral("/inside.txt"), "x");
        QVERIFY(!folder.remove(QStringLiteral("full")).ok);
        QCOMPARE(readFile(full + QStringLiteral("/inside.txt")), QByteArray("x"));
        QVERIFY(QFile::link(full, dir.filePath(QStringLiteral("folder-link"))));
        QVERIFY(folder.remove(QStringLiteral("folder-link")).ok);
        QVERIFY(QFileInfo::exists(full + QStringLiteral("/inside.txt")));

        QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("empty"))));
        QVERIFY(folder.remove(QStringLiteral("empty")).ok);
        QVERIFY(!folder.remove(QStringLiteral("empty")).ok);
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
    }
};

QUILLET_TEST_MAIN(FilesTest)
#include "test_files.moc"
