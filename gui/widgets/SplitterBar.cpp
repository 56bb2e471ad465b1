#include "gui/widgets/SplitterBar.h"

#include <QMouseEvent>
#include <QPainter>

SplitterBar::SplitterBar(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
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
    for (int y : {h / 2 - 2, h / 2 - 8, h / 2 + 4})
        p.drawEllipse(4, y, 4, 4);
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
