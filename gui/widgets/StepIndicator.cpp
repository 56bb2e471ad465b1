/*
 * Paints five lamp pictures side by side from the current step, and tells assistive tools the same
 * step as text.
 */
#include "gui/widgets/StepIndicator.h"

#include "gui/platform/Pictures.h"

#include <QPainter>

StepIndicator::StepIndicator(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("処理の段階"));
    setAccessibleDescription(QStringLiteral("0 / 5"));
}

void StepIndicator::setStep(int step)
{
    if (step != m_step)
        setAccessibleDescription(QStringLiteral("%1 / 5").arg(step));
    m_step = step;
    update();
}

void StepIndicator::paintEvent(QPaintEvent *)
{
    // Step 0 passes and shows five unlit lamps; outside 0 to 5 nothing is drawn.
    if (m_step < 0 || m_step > 5)
        return;
    QPainter p(this);
    for (int i = 1; i <= 5; ++i) {
        // At step 2 lamps 1 and 2 take the "on" picture, lamps 3 to 5 the "off" one.
        const QString name = (i <= m_step ? QStringLiteral("step_on_%1") : QStringLiteral("step_off_%1")).arg(i);
        p.drawPixmap((i - 1) * 45, 0, picture(name));
    }
}
