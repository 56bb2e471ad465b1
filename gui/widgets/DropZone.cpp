#include "gui/widgets/DropZone.h"

#include "core/platform/FileSystem.h"
#include "gui/platform/Pictures.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

DropZone::DropZone(QWidget *parent) : QWidget(parent)
{
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
}

void DropZone::setDropStatus(int status)
{
    m_status = status;
    update();
}

QString DropZone::draggedFolder(const QMimeData *item)
{
    if (!item || !item->hasUrls() || item->urls().isEmpty())
        return {};
    const QUrl first = item->urls().constFirst();
    if (!first.isLocalFile() || !fs::isFolder(first.toLocalFile()))
        return {};
    return first.toLocalFile();
}

void DropZone::paintEvent(QPaintEvent *)
{
    static const char *const names[] = {"drag_me_off", "drag_me_on", "drag_me_status"};
    if (m_status < 0 || m_status > 2)
        return;
    QPainter(this).drawPixmap(0, 0, picture(QLatin1String(names[m_status])));
}

void DropZone::mousePressEvent(QMouseEvent *)
{
    emit mouseDown();
}

void DropZone::dragEnterEvent(QDragEnterEvent *event)
{
    if (draggedFolder(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDropStatus(1);
}

void DropZone::dragLeaveEvent(QDragLeaveEvent *)
{
    setDropStatus(0);
}

void DropZone::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    emit dropObject(event->mimeData());
}
