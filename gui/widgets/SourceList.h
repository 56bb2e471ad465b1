#pragma once

#include "core/job/SourceRow.h"

#include <QTableView>

#include <vector>

class SourceListModel;

// The source list: one row for each entry taken in, held in its own model.
// It shows the name and at most one more column, and sorts in place. A
// flat table: a tree view would keep a record of its own for every row (40
// bytes each) and lay out every row again after each sort.
class SourceList : public QTableView
{
    Q_OBJECT
public:
    explicit SourceList(QWidget *parent);

    SourceListModel *rows() const { return m_rows; }

    // The column shown beside the name: 0 none, 1 extension, 2 size,
    // 3 creation date.
    void setDisplayMode(int mode);
    // Sorts in place, at once or on a worker (see SourceListModel).
    void sortBy(SortKey key, bool descending);

protected:
    // The keys move between rows as in a list: Home and End go to the first
    // and last row, Left and Right stay on the row.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // Scrolled to the end, the last rows show from the top of the list, a
    // whole row at the top, as everywhere else in the list.
    void scrollContentsBy(int dx, int dy) override;

private:
    SourceListModel *m_rows;
};
