#include "gui/platform/Pictures.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>

#ifndef QUILLET_DATA_DIR
#define QUILLET_DATA_DIR ""
#endif

namespace {

bool whiteIsTransparent(const QString &name)
{
    return !name.startsWith(QLatin1String("Dir")) && !name.startsWith(QLatin1String("Doc"));
}

QPixmap load(const QString &name)
{
    const QImage image(resourcesFolder() + QLatin1Char('/') + name + QLatin1String(".png"));
    if (image.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(image);
    if (whiteIsTransparent(name))
        pixmap.setMask(pixmap.createMaskFromColor(Qt::white));
    return pixmap;
}

} // namespace

QString resourcesFolder()
{
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1String("/resources");
    if (QDir(beside).exists())
        return beside;
    return QStringLiteral(QUILLET_DATA_DIR "/resources");
}

const QPixmap &picture(const QString &name)
{
    static QHash<QString, QPixmap> kept;
    auto it = kept.find(name);
    if (it == kept.end())
        it = kept.insert(name, load(name));
    return *it;
}

QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {48, 128, 256}) {
        const QString file = resourcesFolder() + QStringLiteral("/app_icon_%1.png").arg(size);
        if (QFileInfo::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}
