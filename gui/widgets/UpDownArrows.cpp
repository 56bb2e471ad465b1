/*
 * Offers one pair of signals, up and down, from two sources: clicks on the two stacked buttons and
 * the arrow keys. The widget itself holds the keyboard focus, never its buttons, and shows that
 * with a frame laid over them.
 */
#include "gui/widgets/UpDownArrows.h"

#include "gui/widgets/Look.h"

#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Drawn over the arrows while they have the focus; the mouse goes through.
class FocusFrame : public QWidget
{
public:
    explicit FocusFrame(QWidget *arrows) : QWidget(arrows)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The parent is passed as the focused widget, since the frame never has the focus itself.
        look::drawFocusFrame(painter, parentWidget(), rect());
    }
};

} // namespace

UpDownArrows::UpDownArrows(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (Qt::ArrowType arrow : {Qt::UpArrow, Qt::DownArrow}) {
        auto *button = new QToolButton(this);
        button->setArrowType(arrow);
        // A button held down keeps sending clicked, and so up or down again and again.
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        // With their own size hints ignored, the buttons shrink to whatever size the widget is
        // given.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this, arrow == Qt::UpArrow ? &UpDownArrows::up : &UpDownArrows::down);
        (arrow == Qt::UpArrow ? m_up : m_down) = button;
    }
    m_focusFrame = new FocusFrame(this);
}

void UpDownArrows::setArrowNames(const QString &up, const QString &down)
{
    m_up->setAccessibleName(up);
    m_down->setAccessibleName(down);
}

void UpDownArrows::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        emit up();
        break;
    case Qt::Key_Down:
        emit down();
        break;
    default:
        // Other keys go to the base class and skip the accept below, so that a parent can still
        // handle them.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void UpDownArrows::focusInEvent(QFocusEvent *event)
{
    // The frame is outside the layout, so it is sized here, then raised above the buttons it has
    // to cover.
    m_focusFrame->setGeometry(rect());
    m_focusFrame->raise();
    m_focusFrame->show();
    QWidget::focusInEvent(event);
}

void UpDownArrows::focusOutEvent(QFocusEvent *event)
{
    m_focusFrame->hide();
    QWidget::focusOutEvent(event);
}
