/*
 * Paints the bar and turns mouse and key input into the same two signals, a press position
 * followed by drag positions. It never moves itself: whoever receives mouseDown and mouseDrag has
 * to do that.
 */
#include "gui/widgets/SplitterBar.h"

#include "gui/widgets/Look.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// How far one press of an arrow key moves the bar.
const int keyStep = 10;

} // namespace

SplitterBar::SplitterBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("splitterBar"));
    setCursor(Qt::SplitHCursor);
    // Focus comes by Tab alone, so a mouse drag leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("一覧の境界"));
}

void SplitterBar::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    const QColor white(255, 255, 255);
    const QColor shadow(140, 140, 140);
    const QColor face(239, 239, 239);
    QPainter p(this);
    p.setPen(white);
    p.drawLine(1, 1, w, 1);
    p.drawLine(1, h - 1, 1, 1);
    p.setPen(shadow);
    p.drawLine(w - 1, 2, w - 1, h);
    p.drawLine(1, h - 1, w, h - 1);
    p.fillRect(2, 2, w - 3, h - 3, face);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    // For a height of 100 the dots start at 48, 42 and 54, six pixels apart.
    for (int y : {h / 2 - 2, h / 2 - 8, h / 2 + 4})
        p.drawEllipse(4, y, 4, 4);
    if (hasFocus())
        look::drawFocusFrame(p, this, rect().adjusted(1, 1, -1, -1));
}

void SplitterBar::mousePressEvent(QMouseEvent *event)
{
    emit mouseDown(qRound(event->position().x()));
}

void SplitterBar::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        emit mouseDrag(qRound(event->position().x()));
}

void SplitterBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A key press plays a whole drag: pressed at 0, then moved to -10 or 10, so a receiver
    // measuring from the press position gets the step itself.
    emit mouseDown(0);
    emit mouseDrag(event->key() == Qt::Key_Left ? -keyStep : keyStep);
    event->accept();
}

void SplitterBar::focusInEvent(QFocusEvent *event)
{
    // Repainted on gaining and losing focus, as paintEvent draws the frame by hasFocus.
    update();
    QWidget::focusInEvent(event);
}

void SplitterBar::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}
