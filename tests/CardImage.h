#pragma once

// A camera card for tests and the benchmark: an exFAT image mounted through
// FUSE, as a card reader gives it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <unistd.h>

// An exFAT image (32 MiB unless told) on a loop device, mounted through exfat-fuse for the
// life of the object. Needs root and exfatprogs and exfat-fuse;
// whyNotMounted() says what was missing.
class CardImage
{
public:
    explicit CardImage(const QString &root, qint64 bytes = 32 << 20)
        : m_image(root + QStringLiteral("/card.img")), m_mountPoint(root + QStringLiteral("/card"))
    {
        if (geteuid() != 0) {
            m_why = QStringLiteral("mounting a card image needs root");
            return;
        }
        QDir().mkpath(m_mountPoint);
        QFile image(m_image);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(bytes)) {
            m_why = QStringLiteral("cannot make the image");
            return;
        }
        image.close();
        QString out;
        if (!format() || !run(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), m_image}, out))
            return;
        m_device = out.trimmed();
        mount();
    }
    ~CardImage()
    {
        QString out;
        if (m_mounted)
            run(QStringLiteral("umount"), {m_mountPoint}, out);
        if (!m_device.isEmpty())
            run(QStringLiteral("losetup"), {QStringLiteral("-d"), m_device}, out);
    }
    CardImage(const CardImage &) = delete;
    CardImage &operator=(const CardImage &) = delete;

    // Takes the card out and puts it back: the file system gives every
    // entry a new inode number, and the mount a new device number.
    bool remount()
    {
        QString out;
        m_mounted = !run(QStringLiteral("umount"), {m_mountPoint}, out);
        return !m_mounted && mount();
    }

    // Takes the card out and puts another in its place, empty, with the
    // same label.
    bool replaceWithAnother()
    {
        QString out;
        m_mounted = !run(QStringLiteral("umount"), {m_mountPoint}, out);
        return !m_mounted && format() && mount();
    }

    bool isMounted() const { return m_mounted; }
    const QString &whyNotMounted() const { return m_why; }
    const QString &path() const { return m_mountPoint; }

private:
    // A new file system, with a serial number of its own.
    bool format()
    {
        QString out;
        return run(QStringLiteral("mkfs.exfat"), {QStringLiteral("-L"), QStringLiteral("CARD"), m_image}, out);
    }

    bool mount()
    {
        QString out;
        m_mounted = run(QStringLiteral("mount.exfat-fuse"), {m_device, m_mountPoint}, out);
        return m_mounted;
    }

    bool run(const QString &program, const QStringList &arguments, QString &out)
    {
        const QString found = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                                       QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
        if (found.isEmpty()) {
            m_why = program + QStringLiteral(" is missing: the set-up installs it");
            return false;
        }
        QProcess process;
        process.start(found, arguments);
        const bool ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
                        && process.exitCode() == 0;
        out = QString::fromLocal8Bit(process.readAllStandardOutput());
        if (!ok)
            m_why = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return ok;
    }

    QString m_image;
    QString m_mountPoint;
    QString m_device;
    QString m_why;
    bool m_mounted = false;
};
