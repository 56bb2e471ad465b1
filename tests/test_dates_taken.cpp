// A photo's creation date is the moment it was taken, when the file says
// so: read from real files after intake, given to their rows, and used by
// the delete condition and grouping by date as any other creation date.

#include "CoreTestSupport.h"
#include "PhotoFiles.h"

#include "core/job/DatesTaken.h"
#include "core/platform/DateTaken.h"
#include "core/platform/DateText.h"
#include "core/run/FolderGrouping.h"

#include <QDateTime>
#include <QTimeZone>

#include <sys/stat.h>
#include <thread>

using namespace testing;

namespace {

// A JPEG whose EXIF block is damaged: its first directory claims more
// entries than the block holds, pointing past its end.
QByteArray jpegWithBrokenExif()
{
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\xff\x7f", 2); // 32,767 entries
    tiff += QByteArray("\x03\x90\x02\0\x14\0\0\0\xff\xff\xff\x7f", 12); // DateTimeOriginal, far away
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray jpeg("\xff\xd8\xff\xe1", 4);
    const int length = static_cast<int>(exif.size()) + 2;
    jpeg += char(length >> 8);
    jpeg += char(length & 0xff);
    jpeg += exif;
    jpeg += QByteArray("\xff\xd9", 2);
    return jpeg;
}

// An MP4 file with a movie header made at `utc`, as a camera writes one.
QByteArray movieMadeAt(const QDateTime &utc)
{
    const auto box = [](const char *type, const QByteArray &payload) {
        QByteArray b;
        const quint32 size = static_cast<quint32>(payload.size() + 8);
        for (int shift = 24; shift >= 0; shift -= 8)
            b += char((size >> shift) & 0xff);
        return b + QByteArray(type, 4) + payload;
    };
    const auto word = [](quint32 value) {
        QByteArray b;
        for (int shift = 24; shift >= 0; shift -= 8)
            b += char((value >> shift) & 0xff);
        return b;
    };
    const quint32 since1904 = static_cast<quint32>(utc.toSecsSinceEpoch() + 2082844800LL);
    QByteArray header = QByteArray(4, '\0') + word(since1904) + word(since1904) + word(1000) + word(5000);
    header += word(0x10000) + QByteArray("\x01\x00", 2) + QByteArray(10, '\0');
    for (quint32 m : {0x10000U, 0U, 0U, 0U, 0x10000U, 0U, 0U, 0U, 0x40000000U})
        header += word(m);
    header += QByteArray(24, '\0') + word(2);
    return box("ftyp", QByteArray("isom\0\0\x02\0isommp41", 16)) + box("moov", box("mvhd", header))
        + box("mdat", QByteArray(64, '\0'));
}

qint64 local(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime).toSecsSinceEpoch();
}

void setModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// Reads the dates of `rows`, listed from `folder`, on two threads at once
// as the window does, and gives them to the rows.
void readDatesInto(std::vector<SourceRow> &rows, const QString &folder, FileId folderId)
{
    auto shared = std::make_shared<const std::vector<SourceRow>>(rows);
    DateTakenReading reading(shared, folder, folderId);
    std::thread other([&reading] { reading.read(); });
    reading.read();
    other.join();
    QCOMPARE(reading.filesRead(), reading.fileCount());
    std::vector<std::uint32_t> placeOfListed;
    putDatesTaken(rows, reading.takeRead(), placeOfListed);
}

const SourceRow &rowNamed(const std::vector<SourceRow> &rows, const QString &name)
{
    return *std::find_if(rows.begin(), rows.end(), [&name](const SourceRow &row) { return row.name == name; });
}

} // namespace

class DatesTakenTest : public QObject
{
    Q_OBJECT

    CaseFolders m_folders;

private slots:
    void exifDateTexts_data()
    {
        QTest::addColumn<QByteArray>("dateTime");
        QTest::addColumn<QByteArray>("offset");
        QTest::addColumn<qint64>("moment"); // -1: none
        QTest::newRow("local time, as the camera's clock showed it")
            << QByteArray("2021:05:03 10:11:12") << QByteArray() << local(2021, 5, 3, 10, 11, 12);
        QTest::newRow("at the offset it names")
            << QByteArray("2021:05:03 23:30:00") << QByteArray("+09:00")
            << QDateTime(QDate(2021, 5, 3), QTime(14, 30), QTimeZone::utc()).toSecsSinceEpoch();
        QTest::newRow("a west offset") << QByteArray("2021:05:03 20:00:00") << QByteArray("-05:30")
                                       << QDateTime(QDate(2021, 5, 4), QTime(1, 30), QTimeZone::utc()).toSecsSinceEpoch();
        QTest::newRow("an offset that is no offset is left aside")
            << QByteArray("2021:05:03 10:11:12") << QByteArray("  :  ") << local(2021, 5, 3, 10, 11, 12);
        QTest::newRow("dashes in the date") << QByteArray("2021-05-03 10:11:12") << QByteArray() << local(2021, 5, 3, 10, 11, 12);
        QTest::newRow("a blank time is the start of the day") << QByteArray("2021:05:03") << QByteArray() << local(2021, 5, 3, 0, 0, 0);
        QTest::newRow("zeros") << QByteArray("0000:00:00 00:00:00") << QByteArray() << qint64(-1);
        QTest::newRow("blanks") << QByteArray("    :  :     :  :  ") << QByteArray() << qint64(-1);
        QTest::newRow("no calendar day") << QByteArray("2021:02:30 10:00:00") << QByteArray() << qint64(-1);
        QTest::newRow("empty") << QByteArray() << QByteArray() << qint64(-1);
    }
    void exifDateTexts()
    {
        QFETCH(QByteArray, dateTime);
        QFETCH(QByteArray, offset);
        QFETCH(qint64, moment);
        const std::optional<std::int64_t> read = fs::momentOfExifDate(dateTime, offset);
        QCOMPARE(read.value_or(-1), moment);
    }

    // Real files, read as the list reads them: whatever the file holds,
    // the reader answers, without a crash and without waiting on a pipe.
    void filesSayWhenTheyWereTaken()
    {
        const QString folder = m_folders.fresh();
        const QDateTime movieUtc(QDate(2022, 8, 1), QTime(6, 0), QTimeZone::utc());
        writePhoto(folder + QStringLiteral("/original.jpg"), {"2021:05:03 10:11:12", "", "2021:06:01 09:00:00"});
        writePhoto(folder + QStringLiteral("/digitized.JPG"), {"", "", "2020:01:02 03:04:05"});
        writePhoto(folder + QStringLiteral("/offset.jpeg"), {"2021:05:03 23:30:00", "+09:00", ""});
        writePhoto(folder + QStringLiteral("/silent.jpg"), {});
        writeFile(folder + QStringLiteral("/broken.jpg"), jpegWithBrokenExif());
        writeFile(folder + QStringLiteral("/text.jpg"), "not a photo");
        writeFile(folder + QStringLiteral("/empty.jpg"), "");
        writeFile(folder + QStringLiteral("/clip.mp4"), movieMadeAt(movieUtc));
        QCOMPARE(mkfifo(fs::nameBytes(folder + QStringLiteral("/pipe.jpg")).constData(), 0600), 0);

        const QList<QPair<QString, qint64>> expected = {
            {"original.jpg", local(2021, 5, 3, 10, 11, 12)},
            {"digitized.JPG", local(2020, 1, 2, 3, 4, 5)},
            {"offset.jpeg", QDateTime(QDate(2021, 5, 3), QTime(14, 30), QTimeZone::utc()).toSecsSinceEpoch()},
            {"clip.mp4", movieUtc.toSecsSinceEpoch()},
            {"silent.jpg", -1},
            {"broken.jpg", -1},
            {"text.jpg", -1},
            {"empty.jpg", -1},
            {"pipe.jpg", -1},
            {"missing.jpg", -1},
        };
        const OpenFolder opened = openedFolder(folder);
        for (const auto &[name, moment] : expected)
            QCOMPARE(opened.dateTaken(name).value_or(-1), moment);
    }

    // Only kinds that can carry a date are opened for one.
    void kindsThatCanCarryADate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opened");
        for (const char *name : {"a.jpg", "a.JPEG", "a.tif", "a.heic", "a.HEIF", "a.cr2", "a.CR3", "a.nef", "a.arw",
                                 "a.dng", "a.orf", "a.rw2", "a.raf", "a.png", "a.webp", "a.mov", "a.MP4", "a.tar.jpg"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        for (const char *name : {"a.txt", "a", "jpg", "a.jpg.txt", "a.pdf", "a.mkv", ".jpg.x"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
    void kindsThatCanCarryADate()
    {
        QFETCH(QString, name);
        QFETCH(bool, opened);
        QCOMPARE(fs::mayHoldDateTaken(name), opened);
    }

    // A photo edited since it was taken (its modification time later), one
    // with a broken EXIF block and one without a date: the first gets the
    // day it was taken, the others keep the file system's date. Grouping
    // and the delete condition then go by those dates.
    void groupingAndDeletionGoByTheDateTaken()
    {
        const QString folder = m_folders.fresh();
        const QDateTime edited(QDate(2024, 3, 9), QTime(12, 0));
        writePhoto(folder + QStringLiteral("/edited.jpg"), {"2019:07:14 08:00:00", "", ""});
        writePhoto(folder + QStringLiteral("/beach.jpg"), {"2019:07:14 17:45:00", "", ""});
        writeFile(folder + QStringLiteral("/broken.jpg"), jpegWithBrokenExif());
        writeFile(folder + QStringLiteral("/notes.txt"), "notes");
        for (const QString name : {"edited.jpg", "beach.jpg", "broken.jpg", "notes.txt"})
            setModified(folder + QLatin1Char('/') + name, edited);

        FolderIntake intake = takeInFolder(folder);
        QVERIFY(intake.result.ok);
        const QString editDay = rowNamed(intake.rows, QStringLiteral("edited.jpg")).createdText();
        readDatesInto(intake.rows, folder, intake.folder);
        const QString takenDay = dateTextOfDay(QDate(2019, 7, 14).toJulianDay());
        QCOMPARE(rowNamed(intake.rows, QStringLiteral("edited.jpg")).createdText(), takenDay);
        QVERIFY(rowNamed(intake.rows, QStringLiteral("edited.jpg")).dateTaken);
        QCOMPARE(rowNamed(intake.rows, QStringLiteral("beach.jpg")).createdText(), takenDay);
        QCOMPARE(rowNamed(intake.rows, QStringLiteral("broken.jpg")).createdText(), editDay);
        QVERIFY(!rowNamed(intake.rows, QStringLiteral("broken.jpg")).dateTaken);
        QCOMPARE(rowNamed(intake.rows, QStringLiteral("notes.txt")).createdText(), editDay);

        // Grouped by date: the two photos taken that day share a folder.
        {
            FileResult opened;
            RunEngine run(intake.rows, runSettings().groupBy(Grouping::CreationDate), OpenFolder::open(folder, opened));
            runToCompletion(run);
            QVERIFY(run.failures().empty());
            const QString takenFolder = folderNameForKey(takenDay);
            QCOMPARE(listing(folder + QLatin1Char('/') + takenFolder), (QStringList{"beach.jpg", "edited.jpg"}));
            QCOMPARE(listing(folder + QLatin1Char('/') + folderNameForKey(editDay)), (QStringList{"broken.jpg", "notes.txt"}));
        }

        // Deleted by the day taken: the photos go, the rest stay.
        const QString second = m_folders.fresh();
        writePhoto(second + QStringLiteral("/edited.jpg"), {"2019:07:14 08:00:00", "", ""});
        writeFile(second + QStringLiteral("/broken.jpg"), jpegWithBrokenExif());
        for (const QString name : {"edited.jpg", "broken.jpg"})
            setModified(second + QLatin1Char('/') + name, edited);
        FolderIntake again = takeInFolder(second);
        readDatesInto(again.rows, second, again.folder);
        FileResult opened;
        RunEngine run(again.rows, runSettings().deleteWhen(DeleteField::CreationDate, takenDay),
                      OpenFolder::open(second, opened));
        runToCompletion(run);
        QVERIFY(run.failures().empty());
        QCOMPARE(run.deletedCount(), 1);
        QCOMPARE(listing(second), QStringList{"broken.jpg"});
    }

    // A photo whose date taken changed after it was listed is not deleted
    // by the date listed.
    void aDateTakenChangedSinceIntakeKeepsThePhoto()
    {
        const QString folder = m_folders.fresh();
        const QString path = folder + QStringLiteral("/photo.jpg");
        writePhoto(path, {"2019:07:14 08:00:00", "", ""});
        FolderIntake intake = takeInFolder(folder);
        readDatesInto(intake.rows, folder, intake.folder);
        const QString takenDay = intake.rows[0].createdText();
        writePhoto(path, {"2020:01:01 08:00:00", "", ""});
        FileResult opened;
        RunEngine run(intake.rows, runSettings().deleteWhen(DeleteField::CreationDate, takenDay),
                      OpenFolder::open(folder, opened));
        runToCompletion(run);
        QCOMPARE(failedNames(run.failures()), QStringList{"photo.jpg"});
        QCOMPARE(listing(folder), QStringList{"photo.jpg"});
    }

    // Dates find their rows by the place each row was listed at, whatever
    // order the list is in by then; a folder put at the path since gives none.
    void datesFindTheirRowsInAnyOrder()
    {
        const QString folder = m_folders.fresh();
        writePhoto(folder + QStringLiteral("/a.jpg"), {"2019:07:14 08:00:00", "", ""});
        writePhoto(folder + QStringLiteral("/b.jpg"), {"2018:01:01 08:00:00", "", ""});
        FolderIntake intake = takeInFolder(folder);
        std::reverse(intake.rows.begin(), intake.rows.end());
        readDatesInto(intake.rows, folder, intake.folder);
        QCOMPARE(rowNamed(intake.rows, QStringLiteral("a.jpg")).createdDay, dayOfRow(QDate(2019, 7, 14).toJulianDay()));
        QCOMPARE(rowNamed(intake.rows, QStringLiteral("b.jpg")).createdDay, dayOfRow(QDate(2018, 1, 1).toJulianDay()));

        const auto rows = std::make_shared<const std::vector<SourceRow>>(intake.rows);
        DateTakenReading elsewhere(rows, folder, FileId{intake.folder.device, intake.folder.inode + 1});
        elsewhere.read();
        QVERIFY(elsewhere.takeRead().empty());
    }
};

QUILLET_CORE_TEST_MAIN(DatesTakenTest)
#include "test_dates_taken.moc"
