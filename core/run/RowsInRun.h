#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Which of the listed rows a run takes: every one, or those the user chose,
// by their places in the list's order. The marks are shared, never copied:
// a million of them go to the run, the preview and the plan alike.
class RowsInRun
{
public:
    // Every row.
    RowsInRun() = default;
    // The rows whose mark in `chosen` is set, one mark a listed row.
    explicit RowsInRun(std::vector<char> chosen);

    bool isEveryRow() const { return !m_chosen; }
    bool contains(size_t row) const { return !m_chosen || (row < m_chosen->size() && (*m_chosen)[row]); }
    // The first row in the run from `row` on, or `end` when none is before it.
    size_t nextFrom(size_t row, size_t end) const;
    // How many listed rows the run leaves out.
    int leftOutCount() const { return m_leftOut; }

private:
    int m_leftOut = 0;
    std::shared_ptr<const std::vector<char>> m_chosen;
};
