#include "core/platform/DateTaken.h"

#include "core/platform/FileName.h"

#include <QDateTime>
#include <QTimeZone>

#include <exiv2/exiv2.hpp>
#include <exiv2/quicktimevideo.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs {

namespace {

// The suffixes of the kinds that can carry a date taken, lower case.
constexpr std::array<std::string_view, 33> photoSuffixes = {
    "3fr", "arw", "avif", "cr2", "cr3", "crw", "dng", "erf", "heic", "heif", "hif",
    "jfif", "jpe", "jpeg", "jpg", "mrw", "nef", "nrw", "orf", "pef", "png", "raf",
    "rw2", "rwl", "sr2", "srf", "srw", "tif", "tiff", "webp",
    // Videos: their creation time.
    "mov", "mp4", "m4v",
};
constexpr std::array<std::string_view, 3> videoSuffixes = {"mov", "mp4", "m4v"};

// The suffix after the last ".", lowered, when it is ASCII and short
// enough to be one of ours; empty otherwise.
std::string suffixOf(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || name.size() - dot - 1 > 4)
        return {};
    std::string suffix;
    for (const QChar c : name.sliced(dot + 1)) {
        const char16_t unit = c.unicode();
        if (unit >= 0x80)
            return {};
        suffix.push_back(static_cast<char>(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit));
    }
    return suffix;
}

bool isVideo(QStringView name)
{
    const std::string suffix = suffixOf(name);
    return std::find(videoSuffixes.begin(), videoSuffixes.end(), suffix) != videoSuffixes.end();
}

// libexiv2 is set up once before any thread reads with it: its XMP parser
// must be, and HEIF and CR3 files are read only once BMFF is switched on.
// It says nothing on standard error: a damaged file is a file without a date.
void setUpExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
        Exiv2::enableBMFF(true);
    });
}

// Two digits at `at`, or -1.
int twoDigits(QByteArrayView text, qsizetype at)
{
    if (at + 2 > text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))
        || !std::isdigit(static_cast<unsigned char>(text[at + 1])))
        return -1;
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// The offset "+HH:MM" or "-HH:MM" in seconds.
std::optional<int> offsetSeconds(QByteArrayView offset)
{
    if (offset.size() != 6 || (offset[0] != '+' && offset[0] != '-') || offset[3] != ':')
        return std::nullopt;
    const int hours = twoDigits(offset, 1);
    const int minutes = twoDigits(offset, 4);
    if (hours < 0 || hours > 14 || minutes < 0 || minutes > 59)
        return std::nullopt;
    const int seconds = (hours * 60 + minutes) * 60;
    return offset[0] == '-' ? -seconds : seconds;
}

std::string textOf(const Exiv2::ExifData &exif, const char *key)
{
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    return found == exif.end() ? std::string() : found->toString();
}

std::optional<std::int64_t> exifMoment(const Exiv2::ExifData &exif, const char *dateKey, const char *offsetKey)
{
    const std::string date = textOf(exif, dateKey);
    if (date.empty())
        return std::nullopt;
    const std::string offset = textOf(exif, offsetKey);
    return momentOfExifDate(QByteArrayView(date.data(), static_cast<qsizetype>(date.size())),
                            QByteArrayView(offset.data(), static_cast<qsizetype>(offset.size())));
}

// A QuickTime movie header counts seconds, in UTC, from 1904.
constexpr std::int64_t quickTimeEpoch = -2082844800;

std::optional<std::int64_t> videoMoment(const Exiv2::XmpData &xmp)
{
    const auto found = xmp.findKey(Exiv2::XmpKey("Xmp.video.DateUTC"));
    if (found == xmp.end())
        return std::nullopt;
    bool ok = false;
    const qint64 seconds = QByteArray::fromStdString(found->toString()).toLongLong(&ok);
    // Zero: the camera did not set it.
    if (!ok || seconds <= 0)
        return std::nullopt;
    return quickTimeEpoch + seconds;
}

std::optional<std::int64_t> momentIn(Exiv2::Image &image)
{
    image.readMetadata();
    const Exiv2::ExifData &exif = image.exifData();
    if (auto original = exifMoment(exif, "Exif.Photo.DateTimeOriginal", "Exif.Photo.OffsetTimeOriginal"))
        return original;
    if (auto digitized = exifMoment(exif, "Exif.Photo.DateTimeDigitized", "Exif.Photo.OffsetTimeDigitized"))
        return digitized;
    return videoMoment(image.xmpData());
}

Exiv2::Image::AutoPtr imageOf(Exiv2::BasicIo::AutoPtr io, bool video)
{
    if (!video)
        return Exiv2::ImageFactory::open(io);
    // With BMFF on, the factory takes an MP4 file for a HEIF-like image
    // without dates; libexiv2 0.27 reads a movie's header only through its
    // video class, which it marks deprecated for the next version.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return Exiv2::Image::AutoPtr(new Exiv2::QuickTimeVideo(io));
#pragma GCC diagnostic pop
}

} // namespace

bool mayHoldDateTaken(QStringView name)
{
    const std::string suffix = suffixOf(name);
    return !suffix.empty() && std::find(photoSuffixes.begin(), photoSuffixes.end(), suffix) != photoSuffixes.end();
}

std::optional<std::int64_t> momentOfExifDate(QByteArrayView dateTime, QByteArrayView offset)
{
    // "YYYY:MM:DD HH:MM:SS"; some cameras write "-" in the date.
    if (dateTime.size() < 10)
        return std::nullopt;
    const int century = twoDigits(dateTime, 0);
    const int year = twoDigits(dateTime, 2);
    const QDate date(century * 100 + year, twoDigits(dateTime, 5), twoDigits(dateTime, 8));
    if (century < 0 || year < 0 || !date.isValid() || date.year() == 0)
        return std::nullopt;
    // A time left blank is the start of the day.
    QTime time(0, 0);
    if (dateTime.size() >= 19) {
        const QTime written(twoDigits(dateTime, 11), twoDigits(dateTime, 14), twoDigits(dateTime, 17));
        if (written.isValid())
            time = written;
    }
    if (const std::optional<int> seconds = offsetSeconds(offset))
        return QDateTime(date, time, QTimeZone(*seconds)).toSecsSinceEpoch();
    const QDateTime local(date, time, Qt::LocalTime);
    return local.isValid() ? std::optional<std::int64_t>(local.toSecsSinceEpoch()) : std::nullopt;
}

std::optional<std::int64_t> readDateTaken(int dirFd, const QString &name)
{
    // Non-blocking, so that a pipe or a device that took a photo's name
    // never holds the reader; only a regular file is read.
    const int fd = openat(dirFd, nameBytes(name).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::int64_t> moment;
    struct stat st = {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        setUpExiv2();
        try {
            // libexiv2 reads from a path: the file we opened, whatever
            // bytes its name holds.
            Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo("/proc/self/fd/" + std::to_string(fd)));
            // None for a kind libexiv2 does not know.
            if (Exiv2::Image::AutoPtr image = imageOf(io, isVideo(name)); image.get())
                moment = momentIn(*image);
        } catch (const Exiv2::AnyError &) {
            // Not a kind libexiv2 reads, or damaged: no date.
        } catch (const std::exception &) {
            // Sizes in a damaged file that no memory holds, and the like.
        }
    }
    close(fd);
    return moment;
}

} // namespace fs
