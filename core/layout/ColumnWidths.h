#pragma once

#include <QString>

#include <optional>
#include <vector>

// A list's column widths written as "*,0,0,0,0,100": a number of pixels per
// column, "*" for the column that takes the width the others leave.
// std::nullopt stands for "*".
std::vector<std::optional<int>> parseColumnWidths(const QString &spec);
