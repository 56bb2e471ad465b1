/*
 * Moves the bar and refits both lists, each overlapping it by one pixel.
 */
#include "core/layout/SplitterDrag.h"

std::optional<SplitterGeometry> dragSplitter(const SplitterGeometry &now, int x, int pressedAt)
{
    const int right = now.afterLeft + now.afterWidth;
    const int c = now.barWidth;
    const int n = now.barLeft + x - pressedAt;
    // With `right` at 300, `n` may run from 19 to 289.
    if (n < 19 || n >= right - 10)
        return std::nullopt;
    SplitterGeometry moved = now;
    moved.barLeft = n;
    moved.beforeWidth = n - now.beforeLeft + 1;
    moved.afterLeft = n + c - 1;
    moved.afterWidth = right - c - n + 1;
    return moved;
}
