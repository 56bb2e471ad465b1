#pragma once

#include "core/job/SourceRow.h"

#include "gui/widgets/FlatList.h"

#include <vector>

class SourceListModel;

// The source list: one row for each entry taken in, held in its own model.
// It shows the name and at most one more column, and sorts in place. Several
// rows may be selected (Click, Shift+Click, Ctrl+Click, Ctrl+A): the model
// keeps them as the rows chosen, through a sort too.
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
    // Selects the rows marked in `rows` (one mark a row), and only those.
    void chooseRows(const std::vector<char> &rows);
    // Whether the selection may change: not while a run works.
    void setChoosing(bool on);

private:
    // The selection changed: the model's marks follow.
    void noteSelection(const QItemSelection &selected, const QItemSelection &deselected);
    // Selects the rows the model's marks say, after a sort has put them
    // in a new order.
    void selectChosenRows();

    SourceListModel *m_rows;
};
