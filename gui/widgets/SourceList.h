#pragma once

#include "core/job/SourceRow.h"

#include "gui/widgets/FlatList.h"

#include <vector>

class SourceListModel;

// The source list: one row for each entry taken in, held in its own model.
// It shows the name and at most one more column, and sorts in place.
class SourceList : public FlatList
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

private:
    SourceListModel *m_rows;
};
