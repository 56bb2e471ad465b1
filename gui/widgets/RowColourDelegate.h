#pragma once

#include <QStyledItemDelegate>

// Draws a cell's text in the colour its model gives, also while its row is
// selected: a row marked for deletion stays red under the selection.
class RowColourDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
