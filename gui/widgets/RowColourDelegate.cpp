#include "gui/widgets/RowColourDelegate.h"

#include <QColor>

void RowColourDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant colour = index.data(Qt::ForegroundRole);
    if (colour.canConvert<QColor>())
        option->palette.setColor(QPalette::HighlightedText, colour.value<QColor>());
}
