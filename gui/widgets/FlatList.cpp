/*
 * Makes a QTableView behave as a plain list. The constructor strips the table's look, moveCursor
 * keeps the keys moving by rows, and selectTypedRow leaves the search itself to the subclass.
 * Scrolling and geometry changes both run Qt's own code first and then keepWholeTopRow, which
 * corrects the position Qt chose at the end of the list.
 */
#include "gui/widgets/FlatList.h"

#include <QHeaderView>
#include <QScrollBar>

FlatList::FlatList(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab leaves the list, as it leaves every other control.
    setTabKeyNavigation(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setUpRowHeadings(verticalHeader());
}

void FlatList::setUpRowHeadings(QHeaderView *rows)
{
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Lets setRowHeight go below the style's own minimum height.
    rows->setMinimumSectionSize(1);
}

void FlatList::setRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
}

void FlatList::releaseRowRecords()
{
    auto *rows = new QHeaderView(Qt::Vertical, this);
    setUpRowHeadings(rows);
    // The height must be read from the old heading before setVerticalHeader replaces it.
    rows->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    setVerticalHeader(rows);
}

void FlatList::selectTypedRow(const QString &key,
                              const std::function<int(const TypedPrefix &typed)> &firstRowBeginningWith)
{
    m_typed.add(key);
    // Clears the selection but not the current index, so after a failed search the current row is
    // valid yet unselected.
    clearSelection();
    const int row = firstRowBeginningWith(m_typed);
    if (row >= 0)
        setCurrentIndex(model()->index(row, 0));
}

QModelIndex FlatList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    switch (action) {
    case MoveHome:
    case MoveEnd: {
        // The first or last row, in the column the cursor is in.
        const QModelIndex row = QTableView::moveCursor(action, modifiers | Qt::ControlModifier);
        // With Control, QTableView jumps to a corner cell; this returns to the cursor's column. In
        // an empty table the index stays invalid.
        return row.sibling(row.row(), currentIndex().isValid() ? currentIndex().column() : 0);
    }
    case MoveLeft:
    case MoveRight:
    case MoveNext:
    case MovePrevious:
        // With no current row yet, the first, as the list's other keys.
        return currentIndex().isValid() ? currentIndex() : QTableView::moveCursor(action, modifiers);
    default:
        return QTableView::moveCursor(action, modifiers);
    }
}

void FlatList::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dy != 0)
        keepWholeTopRow();
}

void FlatList::updateGeometries()
{
    QTableView::updateGeometries();
    keepWholeTopRow();
}

void FlatList::keepWholeTopRow()
{
    // Qt's table shows the last row whole at the bottom instead.
    const QScrollBar *bar = verticalScrollBar();
    // Away from the end Qt already aligns the top row, and at 0 there is nothing to correct.
    if (verticalScrollMode() != ScrollPerItem || bar->value() == 0 || bar->value() != bar->maximum())
        return;
    QHeaderView *rows = verticalHeader();
    if (rows->offset() == rows->sectionPosition(rows->logicalIndex(bar->value())))
        return;
    // With 20 rows of 18 pixels in a 100-pixel viewport, Qt's offset at the end is 260, cutting
    // row 14; row 15 starts at 270, so the offset becomes 270 and 10 pixels stay empty below.
    rows->setOffsetToSectionPosition(bar->value());
    viewport()->update();
}
