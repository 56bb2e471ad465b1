#pragma once

#include <optional>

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
// been at `pressedAt`) puts everything; std::nullopt when the move falls
// outside the limits and nothing moves. The pair's outer edges stay.
std::optional<SplitterGeometry> dragSplitter(const SplitterGeometry &now, int x, int pressedAt);
