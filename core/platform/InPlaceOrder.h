#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Puts the rows from `rows` on in `order` (the index of the row each place
// takes), in place: a second table of a million rows would double their
// room. Then leaves out the rows not `kept`, moving the others up, and
// returns how many are left. Uses up `order` and `kept`.
template <typename Row>
std::size_t putInOrder(Row *rows, std::vector<char> &kept, std::vector<std::uint32_t> &order)
{
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        // Follow the cycle through `start`; a place filled points to itself.
        Row held = std::move(rows[start]);
        const char heldKept = kept[start];
        std::size_t at = start;
        for (;;) {
            const std::size_t from = order[at];
            order[at] = static_cast<std::uint32_t>(at);
            if (from == start) {
                rows[at] = std::move(held);
                kept[at] = heldKept;
                break;
            }
            rows[at] = std::move(rows[from]);
            kept[at] = kept[from];
            at = from;
        }
    }
    std::size_t left = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (kept[i] && left != i)
            rows[left] = std::move(rows[i]);
        left += kept[i] ? 1 : 0;
    }
    return left;
}
