#pragma once

#include <vector>

// How wide a list shows one of its model's columns: hidden (the model still
// has it, for sorting and tests of what a row holds), a number of pixels, or
// the width the other columns leave.
struct ColumnWidth
{
    enum class Kind { Hidden, Pixels, Rest };

    Kind kind = Kind::Hidden;
    int pixels = 0;

    static constexpr ColumnWidth hidden() { return {Kind::Hidden, 0}; }
    static constexpr ColumnWidth of(int pixels) { return {Kind::Pixels, pixels}; }
    static constexpr ColumnWidth rest() { return {Kind::Rest, 0}; }
};

// A list's columns, in the model's order.
using ColumnWidths = std::vector<ColumnWidth>;
