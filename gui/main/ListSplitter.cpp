#include "gui/main/ListSplitter.h"

#include "gui/widgets/SplitterBar.h"

#include <optional>

namespace {

// How close the bar comes to the window's left edge and to the right
// list's right edge.
constexpr int leftLimit = 19;
constexpr int rightLimit = 10;

// The two lists and the bar between them, as left edges and widths.
struct SplitterGeometry
{
    int beforeLeft = 0;
    int beforeWidth = 0;
    int barLeft = 0;
    int barWidth = 0;
    int afterLeft = 0;
    int afterWidth = 0;
};

// Where a drag of the bar to `x` (in the bar's coordinates, the press having
// been at `pressedAt`) puts everything; std::nullopt when the bar would pass
// its limits, and nothing moves. The pair's outer edges stay.
std::optional<SplitterGeometry> dragSplitter(const SplitterGeometry &now, int x, int pressedAt)
{
    const int right = now.afterLeft + now.afterWidth;
    const int c = now.barWidth;
    const int n = now.barLeft + x - pressedAt;
    if (n < leftLimit || n >= right - rightLimit)
        return std::nullopt;
    SplitterGeometry moved = now;
    moved.barLeft = n;
    moved.beforeWidth = n - now.beforeLeft + 1;
    moved.afterLeft = n + c - 1;
    moved.afterWidth = right - c - n + 1;
    return moved;
}

} // namespace

ListSplitter::ListSplitter(QWidget *before, SplitterBar *bar, QWidget *after)
    : QObject(bar), m_before(before), m_bar(bar), m_after(after)
{
    connect(bar, &SplitterBar::mouseDown, this, [this](int x) { m_grabX = x; });
    connect(bar, &SplitterBar::mouseDrag, this, &ListSplitter::dragged);
}

void ListSplitter::dragged(int x)
{
    SplitterGeometry now;
    now.beforeLeft = m_before->x();
    now.beforeWidth = m_before->width();
    now.barLeft = m_bar->x();
    now.barWidth = m_bar->width();
    now.afterLeft = m_after->x();
    now.afterWidth = m_after->width();
    const auto moved = dragSplitter(now, x, m_grabX);
    if (!moved)
        return;
    m_bar->move(moved->barLeft, m_bar->y());
    m_before->resize(moved->beforeWidth, m_before->height());
    m_after->setGeometry(moved->afterLeft, m_after->y(), moved->afterWidth, m_after->height());
}
