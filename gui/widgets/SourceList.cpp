#include "gui/widgets/SourceList.h"

#include "gui/models/SourceListModel.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/RowColourDelegate.h"

#include <iterator>

namespace {

const QString displayWidths[] = {QStringLiteral("*,0,0,0,0,0"), QStringLiteral("*,100,0,0,0,0"),
                                 QStringLiteral("*,0,0,0,0,100"), QStringLiteral("*,0,0,100,0,0")};

} // namespace

SourceList::SourceList(QWidget *parent) : QTreeView(parent), m_rows(new SourceListModel(this))
{
    setObjectName(QStringLiteral("sourceList"));
    setAccessibleName(QStringLiteral("変更前のファイル一覧"));
    setModel(m_rows);
    setItemDelegate(new RowColourDelegate(this));
    controls::setUpList(this, displayWidths[0], false);
}

void SourceList::setDisplayMode(int mode)
{
    if (mode >= 0 && mode < static_cast<int>(std::size(displayWidths)))
        look::setColumnWidths(this, displayWidths[mode], false);
}

void SourceList::sortBy(SortKey key, bool descending)
{
    m_rows->sortBy(key, descending);
}
