#include "gui/widgets/SourceList.h"

#include "gui/models/SourceColumns.h"
#include "gui/models/SourceListModel.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/RowColourDelegate.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <iterator>

namespace {

// The column beside the name in each display mode.
constexpr sourceColumns::Column shownBeside[] = {sourceColumns::Name, sourceColumns::Extension, sourceColumns::Size,
                                                 sourceColumns::Created};

// The height the style gives a row of one line of text in `list`'s font.
int oneLineHeight(const QAbstractItemView *list)
{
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
    setRowHeight(oneLineHeight(this));
}

void SourceList::setDisplayMode(int mode)
{
    if (mode >= 0 && mode < static_cast<int>(std::size(shownBeside)))
        look::setColumnWidths(this, horizontalHeader(), sourceColumns::widthsWith(shownBeside[mode]), false);
}

void SourceList::sortBy(SortKey key, bool descending)
{
    m_rows->sortBy(key, descending);
}
