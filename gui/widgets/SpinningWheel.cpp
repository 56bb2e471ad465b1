/*
 * Draws a ring of twelve fading spokes and moves the darkest one on by a timer that runs only
 * between show and hide.
 */
#include "gui/widgets/SpinningWheel.h"

#include <QPainter>

namespace {
constexpr int spokes = 12;
}

SpinningWheel::SpinningWheel(QWidget *parent) : QWidget(parent)
{
    // Twelve steps of 80 ms make a full turn in just under a second.
    m_turn.setInterval(80);
    connect(&m_turn, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 1) % spokes;
        update();
    });
}

void SpinningWheel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = qMin(width(), height()) / 2.0;
    p.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < spokes; ++i) {
        // At angle 3, spoke 3 has age 0 and full opacity, while spoke 4 has age 11 and an alpha of
        // 57.
        const int age = (m_angle - i + spokes) % spokes;
        p.setPen(QPen(QColor(60, 60, 60, 255 - age * 18), r / 4.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -r * 0.45), QPointF(0, -r * 0.9));
        p.rotate(360.0 / spokes);
    }
}

void SpinningWheel::showEvent(QShowEvent *)
{
    m_turn.start();
}

void SpinningWheel::hideEvent(QHideEvent *)
{
    m_turn.stop();
}
