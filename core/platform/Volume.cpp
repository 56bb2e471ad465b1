#include "core/platform/Volume.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs {

namespace {

// The device a mount of the device number `device` was made from, as
// /proc/self/mountinfo names it ("/dev/sdb1"); empty when none.
QByteArray mountSourceOf(dev_t device)
{
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return {};
    const QByteArray wanted = QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    // <id> <parent> <major:minor> <root> <mount point> <options...> - <type> <source> <options>
    for (const QByteArray &line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3 || fields[2] != wanted)
            continue;
        const qsizetype dash = fields.indexOf("-");
        if (dash >= 0 && dash + 2 < fields.size())
            return fields[dash + 2];
    }
    return {};
}

// The file system's UUID the device database (udev) keeps for the block
// device `device`.
QString uuidFromDatabase(dev_t device)
{
    QFile data(QStringLiteral("/run/udev/data/b%1:%2").arg(major(device)).arg(minor(device)));
    if (!data.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : data.readAll().split('\n')) {
        if (line.startsWith("E:ID_FS_UUID="))
            return QString::fromLatin1(line.mid(13));
    }
    return {};
}

std::uint32_t littleEndian32(const unsigned char *bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t(bytes[3]) << 24;
}

// The volume serial number of a FAT or exFAT boot sector, written as
// blkid and file managers show it ("1A2B-3C4D").
QString serialFromBootSector(const QByteArray &source)
{
    const int fd = open(source.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    unsigned char sector[512];
    const bool read512 = pread(fd, sector, sizeof sector, 0) == ssize_t(sizeof sector);
    close(fd);
    if (!read512 || sector[510] != 0x55 || sector[511] != 0xAA)
        return {};
    const auto says = [&](int at, const char *text) {
        return QByteArray(reinterpret_cast<const char *>(sector) + at, qsizetype(qstrlen(text))) == text;
    };
    int serialAt = -1;
    if (says(3, "EXFAT   "))
        serialAt = 100;
    else if (says(82, "FAT32   "))
        serialAt = 67;
    else if (says(54, "FAT"))
        serialAt = 39;
    if (serialAt < 0)
        return {};
    const std::uint32_t serial = littleEndian32(sector + serialAt);
    return QStringLiteral("%1-%2")
        .arg(serial >> 16, 4, 16, QLatin1Char('0'))
        .arg(serial & 0xFFFF, 4, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace

QString volumeOf(int dirFd)
{
    struct stat folder;
    if (fstat(dirFd, &folder) != 0)
        return {};
    const QByteArray source = mountSourceOf(folder.st_dev);
    struct stat device;
    if (!source.startsWith("/dev/") || stat(source.constData(), &device) != 0 || !S_ISBLK(device.st_mode))
        return {};
    const QString uuid = uuidFromDatabase(device.st_rdev);
    return uuid.isEmpty() ? serialFromBootSector(source) : uuid;
}

} // namespace fs
