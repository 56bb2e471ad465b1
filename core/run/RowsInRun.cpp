/*
 * Counts the unset marks before the vector is moved into shared storage, then scans them for the
 * next chosen row.
 */
#include "core/run/RowsInRun.h"

#include <algorithm>

RowsInRun::RowsInRun(std::vector<char> chosen)
    : m_leftOut(static_cast<int>(std::count(chosen.cbegin(), chosen.cend(), 0)))
{
    m_chosen = std::make_shared<const std::vector<char>>(std::move(chosen));
}

size_t RowsInRun::nextFrom(size_t row, size_t end) const
{
    if (!m_chosen)
        return std::min(row, end);
    // Rows beyond the marks are not chosen, as in contains.
    const size_t marked = std::min(end, m_chosen->size());
    for (; row < marked; ++row) {
        if ((*m_chosen)[row])
            return row;
    }
    return end;
}
