/*
 * Loads pictures from the resources folder: picture() keeps each pixmap by name after its first
 * load, while the application icon is put together anew on each call.
 */
#include "gui/platform/Pictures.h"

#include "gui/platform/InstalledFolder.h"

#include <QBitmap>
#include <QFileInfo>
#include <QHash>
#include <QImage>

namespace {

bool whiteIsTransparent(const QString &name)
{
    // Names starting with Dir or Doc keep their white pixels; the test is case-sensitive.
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
    return installedFolder(QStringLiteral("resources"), QStringLiteral(QUILLET_DATA_FROM_PROGRAM "/resources"),
                           QStringLiteral(QUILLET_DATA_DIR "/resources"));
}

const QPixmap &picture(const QString &name)
{
    static QHash<QString, QPixmap> kept;
    auto it = kept.find(name);
    // A failed load is kept too, as a null pixmap, so a missing file is not tried again.
    if (it == kept.end())
        it = kept.insert(name, load(name));
    return *it;
}

QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {48, 128, 256}) {
        const QString file = resourcesFolder() + QStringLiteral("/app_icon_%1.png").arg(size);
        // A size without a file is skipped, and the others still serve.
        if (QFileInfo::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}
