#pragma once

#include <QThreadPool>

#include <memory>
#include <utility>
#include <vector>

// Frees a large table (a million rows take a good part of a second) on a
// thread of the pool, so that whoever lets it go, the window above all,
// does not wait for it.
template <typename Row>
void freeInBackground(std::vector<Row> &&rows)
{
    auto doomed = std::make_shared<std::vector<Row>>(std::move(rows));
    // Freed inside the task, whichever copy of it goes last.
    QThreadPool::globalInstance()->start([doomed] { std::vector<Row>().swap(*doomed); });
}
