/*
 * Keeps the view's selection and the model's marks of chosen rows in step. A change of selection
 * goes through noteSelection into the marks; after a sort has reset the view, selectChosenRows
 * reads the marks and chooseRows turns them back into a selection. Display modes only change which
 * columns show, and leave rows and marks alone.
 */
#include "gui/widgets/SourceList.h"

#include "gui/models/SourceColumns.h"
#include "gui/models/SourceListModel.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/RowColourDelegate.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <QItemSelection>

#include <algorithm>
#include <iterator>

namespace {

// The column beside the name in each display mode.
constexpr sourceColumns::Column shownBeside[] = {sourceColumns::Name, sourceColumns::Extension, sourceColumns::Size,
                                                 sourceColumns::Created};

// The height the style gives a row of one line of text in `list`'s font.
int oneLineHeight(const QAbstractItemView *list)
{
    // Asks the style with a made-up item rather than a real row, so the height is known while the
    // list is still empty.
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.font = list->font();
    option.fontMetrics = QFontMetrics(list->font());
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("Ag");
    option.textElideMode = list->textElideMode();
    return list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), list).height();
}

} // namespace

SourceList::SourceList(QWidget *parent) : FlatList(parent), m_rows(new SourceListModel(this))
{
    setObjectName(QStringLiteral("sourceList"));
    setAccessibleName(QStringLiteral("変更前のファイル一覧"));
    setModel(m_rows);
    setItemDelegate(new RowColourDelegate(this));
    controls::setUpList(this, horizontalHeader(), sourceColumns::widthsWith(shownBeside[0]), false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setRowHeight(oneLineHeight(this));
    // Connected after setModel, which gives the view a new selection model; a connection made
    // earlier would hang on the old one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &SourceList::noteSelection);
    // A sort resets the list, which forgets its selection: the marks
    // bring it back.
    connect(m_rows, &SourceListModel::sorted, this, &SourceList::selectChosenRows);
}

void SourceList::noteSelection(const QItemSelection &selected, const QItemSelection &deselected)
{
    // Only the rows of a range count, as marks are kept per row and not per cell.
    for (const QItemSelectionRange &range : deselected)
        m_rows->setChosen(range.top(), range.bottom(), false);
    for (const QItemSelectionRange &range : selected)
        m_rows->setChosen(range.top(), range.bottom(), true);
}

void SourceList::chooseRows(const std::vector<char> &rows)
{
    clearSelection();
    // The marks are cleared by hand too: after a model reset the selection is already empty, so
    // clearSelection reports no change and old marks would stay.
    m_rows->setChosen(0, m_rows->rowCount() - 1, false);
    QItemSelection selection;
    // Marks beyond the last row are ignored, and rows without a mark stay unselected.
    const int count = std::min(m_rows->rowCount(), static_cast<int>(rows.size()));
    // Runs of rows as ranges, a range a run.
    for (int row = 0; row < count; ++row) {
        if (!rows[static_cast<size_t>(row)])
            continue;
        // Marks 0 1 1 0 1 give two ranges, rows 1 to 2 and row 4 alone.
        const int first = row;
        while (row + 1 < count && rows[static_cast<size_t>(row) + 1])
            ++row;
        selection.select(m_rows->index(first, 0), m_rows->index(row, sourceColumns::Count - 1));
    }
    // One call for all ranges, whose selectionChanged sets the marks again through noteSelection.
    selectionModel()->select(selection, QItemSelectionModel::Select);
}

void SourceList::selectChosenRows()
{
    // Held as a copy, because chooseRows clears the model's marks before it reads these.
    const std::vector<char> chosen = m_rows->chosenMarks();
    if (!chosen.empty())
        chooseRows(chosen);
}

void SourceList::setChoosing(bool on)
{
    // The mode only limits the user: chooseRows works on the selection model directly, so a
    // selection can still be restored while choosing is off.
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::NoSelection);
}

void SourceList::setDisplayMode(int mode)
{
    // Mode 2 shows the size beside the name; a mode of -1 or 4 leaves the columns as they are.
    if (mode >= 0 && mode < static_cast<int>(std::size(shownBeside)))
        look::setColumnWidths(this, horizontalHeader(), sourceColumns::widthsWith(shownBeside[mode]), false);
}

void SourceList::sortBy(SortKey key, bool descending)
{
    m_rows->sortBy(key, descending);
}
