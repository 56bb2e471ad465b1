#pragma once

#include <QStyledItemDelegate>

// Draws a cell's text in the colour its model gives. On a selected row the
// text takes the selection's own colour (red on the selection would hardly
// read), and a row the model colours otherwise than black, such as one
// marked for deletion, keeps a bar of its colour at its left edge, so it
// stays recognisable as marked.
class RowColourDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
