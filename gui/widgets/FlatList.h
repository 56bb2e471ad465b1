#pragma once

#include "gui/widgets/TypedPrefix.h"

#include <QTableView>

#include <functional>

// A list of rows one line high, in a table that looks and moves like a
// list: no grid, no row headings, whole rows selected, and the keys move
// between rows (Home and End go to the first and last row, Left and Right
// stay on it; the focus comes with the first row current). A table rather than a tree view: a tree view keeps a record
// of its own for every row (40 bytes each) and lays every row out again
// each time its rows change, a table 8 bytes in its row heading.
class FlatList : public QTableView
{
    Q_OBJECT
public:
    explicit FlatList(QWidget *parent);

    // Every row `height` pixels high.
    void setRowHeight(int height);
    // Gives back the room of the table's record of each row, which it
    // keeps for as many rows as it ever had (8 bytes a row).
    void releaseRowRecords();

protected:
    // Type-to-select: adds the text of a key typed to what was typed and
    // makes current the row `firstRowBeginningWith` finds for it, a linear
    // search from the top; with no such row, none is selected.
    void selectTypedRow(const QString &key, const std::function<int(const TypedPrefix &typed)> &firstRowBeginningWith);

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // Scrolled to the end, the last rows show from the top of the list, a
    // whole row at the top, as everywhere else in the list.
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    static void setUpRowHeadings(QHeaderView *rows);
    void keepWholeTopRow();

    TypedPrefix m_typed;
};
