/*
 * Shows a picture for the current status and turns input into two signals. Mouse, keyboard and
 * screen reader all end in clicked(), while a drop passes its data on through dropObject(). A drag
 * is examined by dragged() on entry, and m_lit remembers until it leaves or drops whether it
 * changed the status. Apart from that highlight, the status changes only when setDropStatus is
 * called from outside.
 */
#include "gui/widgets/DropZone.h"

#include "core/platform/FileSystem.h"
#include "gui/platform/Pictures.h"
#include "gui/widgets/Look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace {

// To a screen reader the zone is a button: pressing it asks for the chooser.
class DropZoneAccessible : public QAccessibleWidget
{
public:
    explicit DropZoneAccessible(DropZone *zone) : QAccessibleWidget(zone, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        // A screen reader's request does not pass through Qt's input events, which a disabled
        // widget never gets, so the enabled state is checked here.
        if (action == pressAction() && widget()->isEnabled())
            emit static_cast<DropZone *>(widget())->clicked();
    }
};

// Qt offers each factory a class name and object; a null answer lets it go on looking elsewhere.
// The widget check comes before the cast.
QAccessibleInterface *accessibleDropZone(const QString &className, QObject *object)
{
    if (className == QLatin1String("DropZone") && object && object->isWidgetType())
        return new DropZoneAccessible(static_cast<DropZone *>(object));
    return nullptr;
}

} // namespace

DropZone::DropZone(QWidget *parent) : QWidget(parent)
{
    // A function-local static runs once, however many zones are made; the comma supplies a value
    // because installFactory returns none.
    static const bool accessibleOnce = (QAccessible::installFactory(accessibleDropZone), true);
    Q_UNUSED(accessibleOnce);
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it; a click asks for the chooser without leaving a focus
    // frame behind.
    setFocusPolicy(Qt::TabFocus);
}

void DropZone::setDropStatus(int status)
{
    m_status = status;
    update();
}

// Given a.txt, folder b and folder c, paths holds all three and folder is b. Web links are
// skipped, and null or data without URLs gives an empty result.
DropZone::Dragged DropZone::dragged(const QMimeData *item)
{
    Dragged d;
    if (!item || !item->hasUrls())
        return d;
    for (const QUrl &url : item->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        d.paths << path;
        if (d.folder.isEmpty() && fs::isFolder(path))
            d.folder = path;
    }
    return d;
}

void DropZone::paintEvent(QPaintEvent *)
{
    static const char *const names[] = {"drag_me_off", "drag_me_on", "drag_me_status"};
    QPainter painter(this);
    // Keeps the index inside names; any other status is stored but draws no picture.
    if (m_status >= 0 && m_status <= 2)
        painter.drawPixmap(0, 0, picture(QLatin1String(names[m_status])));
    // Drawn after the picture, which would otherwise cover it.
    if (hasFocus())
        look::drawFocusFrame(painter, this, rect().adjusted(2, 2, -2, -2));
}

void DropZone::mousePressEvent(QMouseEvent *)
{
    emit clicked();
}

void DropZone::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A key held down asks for the chooser once; its repeats are accepted but do nothing.
        if (!event->isAutoRepeat())
            emit clicked();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void DropZone::focusInEvent(QFocusEvent *event)
{
    // The focus frame depends on hasFocus(), so gaining or losing the focus needs a repaint.
    update();
    QWidget::focusInEvent(event);
}

void DropZone::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

void DropZone::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag of local entries may land, so that a file dropped alone can
    // be told it is not a folder; only one that holds a folder lights the
    // zone.
    const Dragged d = dragged(event->mimeData());
    if (d.paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // A drag of files alone leaves this false, so dragLeaveEvent then keeps the status it found.
    m_lit = !d.folder.isEmpty();
    if (m_lit)
        setDropStatus(1);
}

void DropZone::dragLeaveEvent(QDragLeaveEvent *)
{
    if (m_lit)
        setDropStatus(0);
    m_lit = false;
}

void DropZone::dropEvent(QDropEvent *event)
{
    // Only the flag is cleared: a lit zone keeps status 1 until setDropStatus is called.
    m_lit = false;
    event->acceptProposedAction();
    // The data belongs to the drag and is good only during this event, so a receiver must read it
    // at once.
    emit dropObject(event->mimeData());
}
