#include "gui/widgets/RowColourDelegate.h"

#include <QColor>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include <algorithm>

void RowColourDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant colour = index.data(Qt::ForegroundRole);
    const auto *view = qobject_cast<const QTableView *>(option.widget);
    // Only a selected row coloured otherwise than black, and only at its
    // left edge as it shows, whichever column is there.
    if (!(option.state & QStyle::State_Selected) || !colour.canConvert<QColor>()
        || colour.value<QColor>() == QColor(Qt::black) || !view
        || view->horizontalHeader()->logicalIndexAt(0) != index.column()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    constexpr int barWidth = 4;
    QRect bar = option.rect;
    bar.setLeft(std::max(bar.left(), 0));
    bar.setWidth(barWidth + 1);
    // The cell's text moves over for the bar.
    QStyleOptionViewItem beside = option;
    beside.rect.setLeft(bar.right() + 1);
    QStyledItemDelegate::paint(painter, beside, index);
    // A line of the selection's text colour sets the bar off the selection.
    painter->fillRect(bar, option.palette.color(QPalette::HighlightedText));
    painter->fillRect(bar.adjusted(0, 0, -1, 0), colour.value<QColor>());
}
