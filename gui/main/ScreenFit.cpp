#include "gui/main/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>

namespace {

const QString scrollName = QStringLiteral("contentScroll");

// The frame the desktop puts around the window: known once it is shown,
// before that a title bar of the style's height.
QMargins frameOf(const QMainWindow *window)
{
    const QMargins known = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (!known.isNull())
        return known;
    return QMargins(0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), 0, 0);
}

QRect availableArea(const QMainWindow *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool scrolls(const QMainWindow *window)
{
    return window->centralWidget() && window->centralWidget()->objectName() == scrollName;
}

// Scrolls `scroll` to `showFirst` once it is shown, when the size of its
// view is known; then lets go.
class FirstView : public QObject
{
public:
    FirstView(QScrollArea *scroll, const QRect &showFirst) : QObject(scroll), m_scroll(scroll), m_showFirst(showFirst)
    {
        scroll->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            m_scroll->removeEventFilter(this);
            deleteLater();
            // Its right edge, then its left edge, which wins when the view
            // is narrower; the same with its bottom and top.
            m_scroll->ensureVisible(m_showFirst.right(), m_showFirst.bottom(), margin, margin);
            m_scroll->ensureVisible(m_showFirst.left(), m_showFirst.top(), margin, margin);
        }
        return false;
    }

private:
    static constexpr int margin = 10;
    QScrollArea *m_scroll;
    QRect m_showFirst;
};

// Puts the content in a scroll area and makes the window at most `room`.
void scrollContent(QMainWindow *window, const QSize &room, const QRect &showFirst)
{
    // Moving the content to the scroll area takes the focus from it.
    QWidget *focus = window->focusWidget();
    QWidget *content = window->takeCentralWidget();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(scrollName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    scroll->viewport()->setBackgroundRole(QPalette::Window);
    window->setCentralWidget(scroll);
    new FirstView(scroll, showFirst);
    if (focus && content->isAncestorOf(focus))
        focus->setFocus();
    // The control with the focus, from Tab or given by the program, is in
    // view whole, with a little room around it.
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget *, QWidget *now) {
        if (!now || !scroll->widget() || !scroll->widget()->isAncestorOf(now))
            return;
        const QPoint centre = now->mapTo(scroll->widget(), now->rect().center());
        scroll->ensureVisible(centre.x(), centre.y(), now->width() / 2 + 10, now->height() / 2 + 10);
    });

    window->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    const int menuHeight = window->menuWidget() ? window->menuWidget()->sizeHint().height() : 0;
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    QSize wanted(content->width(), content->height() + menuHeight);
    const bool tooHigh = wanted.height() > room.height();
    const bool tooWide = wanted.width() > room.width();
    if (tooHigh)
        wanted.rwidth() += bar;
    if (tooWide)
        wanted.rheight() += bar;
    window->setFixedSize(wanted.boundedTo(room));
}

bool fits(const QMainWindow *window, const QRect &area)
{
    const QSize outer = window->size().grownBy(frameOf(window));
    return outer.width() <= area.width() && outer.height() <= area.height();
}

void fitNow(QMainWindow *window, const QRect &showFirst)
{
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return;
    if (fits(window, area)) {
        if (!window->isVisible())
            window->move(area.center() - window->rect().center());
        else if (!area.contains(window->frameGeometry()))
            window->move(area.topLeft());
        return;
    }
    if (!scrolls(window))
        scrollContent(window, area.size().shrunkBy(frameOf(window)), showFirst);
    else
        window->setFixedSize(window->size().boundedTo(area.size().shrunkBy(frameOf(window))));
    window->move(area.topLeft());
}

// Looks again once the desktop has framed the shown window; then lets go.
class FrameWatch : public QObject
{
public:
    FrameWatch(QMainWindow *window, const QRect &showFirst) : QObject(window), m_window(window), m_showFirst(showFirst)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const auto type = event->type();
        if ((type == QEvent::Show || type == QEvent::Move) && m_window->windowHandle()
            && !m_window->windowHandle()->frameMargins().isNull()) {
            m_window->removeEventFilter(this);
            deleteLater();
            fitNow(m_window, m_showFirst);
        }
        return false;
    }

private:
    QMainWindow *m_window;
    QRect m_showFirst;
};

} // namespace

void fitOnScreen(QMainWindow *window, const QRect &showFirst)
{
    window->adjustSize();
    fitNow(window, showFirst);
    new FrameWatch(window, showFirst);
}
