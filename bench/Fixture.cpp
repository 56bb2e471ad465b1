#include "bench/Fixture.h"

#include "core/platform/RenameNoReplace.h"

#include <QFile>

#include <exiv2/exiv2.hpp>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

std::string photoName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%06d.jpg", i + 1);
    return name;
}

std::string renamedName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "photo%05d.jpeg", i + 1);
    return name;
}

namespace {

const std::string takenAt = "2021:05:03 10:11:12";

// A small JPEG as a camera writes one: its EXIF block, with the date it
// was taken, in front of the picture. Made once by libexiv2; each photo
// gets a day of its own written into the date's place.
std::string photoTemplate()
{
    Exiv2::BasicIo::AutoPtr memory(new Exiv2::MemIo);
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::create(Exiv2::ImageType::jpeg, memory);
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Quillet";
    exif["Exif.Photo.DateTimeOriginal"] = takenAt;
    image->setExifData(exif);
    image->writeMetadata();
    Exiv2::BasicIo &io = image->io();
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf bytes = io.read(static_cast<long>(io.size()));
    return std::string(reinterpret_cast<const char *>(bytes.pData_), static_cast<size_t>(bytes.size_));
}

} // namespace

bool makePhotos(const QString &folder, int count)
{
    const std::string base = QFile::encodeName(folder).toStdString();
    if (mkdir(base.c_str(), 0777) != 0)
        return false;
    const std::string photo = photoTemplate();
    const size_t dateAt = photo.find(takenAt);
    if (dateAt == std::string::npos)
        return false;
    // Sizes vary: the picture's data, which no date reading reads, is as
    // long as a few hundred bytes more.
    const std::string padding(1024, 'a');
    for (int i = 0; i < count; ++i) {
        std::string contents = photo;
        char day[3];
        std::snprintf(day, sizeof day, "%02d", 1 + i % 28);
        contents.replace(dateAt + 8, 2, day);
        contents += padding.substr(0, static_cast<size_t>(i * 37) % 900);
        const std::string path = base + '/' + photoName(i);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const bool written = write(fd, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size());
        close(fd);
        if (!written)
            return false;
    }
    return true;
}

namespace {

// The entries of an open folder, by name.
std::vector<std::string> entriesOf(int dirFd)
{
    std::vector<std::string> names;
    const int fd = dup(dirFd);
    DIR *dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir)
        return names;
    while (dirent *d = readdir(dir)) {
        const std::string name = d->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

// The photo a renamed entry stands for: the number in its name, from 1.
int numberIn(const std::string &name)
{
    const size_t digits = name.find_first_of("0123456789");
    return digits == std::string::npos ? 0 : std::atoi(name.c_str() + digits);
}

} // namespace

bool restorePhotos(const QString &folder)
{
    const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = true;
    const int group = openat(fd, "jpg", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (group >= 0) {
        for (const std::string &name : entriesOf(group))
            ok = ok && fs::renameNoReplace(group, name.c_str(), fd, name.c_str()) == 0;
        close(group);
        ok = ok && unlinkat(fd, "jpg", AT_REMOVEDIR) == 0;
    }
    for (const std::string &name : entriesOf(fd)) {
        const std::string photo = photoName(numberIn(name) - 1);
        if (name != photo)
            ok = ok && fs::renameNoReplace(fd, name.c_str(), fd, photo.c_str()) == 0;
    }
    close(fd);
    return ok;
}

long countEntries(const QString &folder)
{
    DIR *dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return 0;
    long count = 0;
    while (dirent *d = readdir(dir)) {
        const std::string name = d->d_name;
        if (name == "." || name == "..")
            continue;
        ++count;
        if (d->d_type == DT_DIR)
            count += countEntries(folder + QLatin1Char('/') + QFile::decodeName(d->d_name));
    }
    closedir(dir);
    return count;
}

} // namespace bench
