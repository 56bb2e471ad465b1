#pragma once

#include <QString>

// One row of the result table during a run: what the run changes about an
// entry it collected. The rest (extension, size, date, old name) is its
// source row's.
struct ResultRow
{
    // The name the entry has now.
    QString name;
    // Its row in the source list.
    int source = 0;
    // The entry in the folder is no longer the one listed: the run leaves
    // it alone (reported once, when found).
    bool replaced = false;
};
