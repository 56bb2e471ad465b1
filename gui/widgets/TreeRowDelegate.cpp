/*
 * Splits a name cell into indentation, arrow and text, and paints them in that order. arrowRect is
 * the one measure for all of it: the selection ends at its right edge and the text starts just
 * past it. Depth and open state are asked of the model at each call, so nothing here needs
 * updating when folders open or close.
 */
#include "gui/widgets/TreeRowDelegate.h"

#include "gui/models/DirTreeModel.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

TreeRowDelegate::TreeRowDelegate(const DirTreeModel *rows, int indentation, QObject *parent)
    : QStyledItemDelegate(parent), m_rows(rows), m_indentation(indentation)
{
}

// At depth 2 with an indentation of 20, in a cell starting at 0, the arrow covers 40 to 59 and the
// name starts at 60.
QRect TreeRowDelegate::arrowRect(int row, const QRect &cell) const
{
    return {cell.left() + m_rows->depthOf(row) * m_indentation, cell.top(), m_indentation, cell.height()};
}

bool TreeRowDelegate::hasArrow(int row) const
{
    // A closed folder keeps its arrow whatever it holds; an open one without entries shown loses
    // it.
    return m_rows->canOpen(row) && (!m_rows->isOpen(row) || m_rows->entriesShown(row) > 0);
}

void TreeRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int row = index.row();
    const QRect arrow = arrowRect(row, option.rect);
    const QWidget *view = option.widget;
    QStyle *style = view ? view->style() : QApplication::style();

    QStyleOptionViewItem room = option;
    room.rect.setRight(arrow.right());
    // The base class paints only the narrowed name part, so the selection to its left is drawn
    // here.
    if (option.state & QStyle::State_Selected)
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &room, painter, view);
    if (hasArrow(row)) {
        QStyleOption branch;
        branch.initFrom(view);
        branch.rect = arrow;
        branch.palette = option.palette;
        branch.state = QStyle::State_Item | QStyle::State_Children | (option.state & QStyle::State_Selected);
        if (m_rows->isOpen(row))
            branch.state |= QStyle::State_Open;
        style->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, view);
    }

    QStyleOptionViewItem name = option;
    name.rect.setLeft(arrow.right() + 1);
    QStyledItemDelegate::paint(painter, name, index);
}

QSize TreeRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize name = QStyledItemDelegate::sizeHint(option, index);
    // One indentation more than the depth, as a row at depth 0 also leaves room for an arrow.
    return {name.width() + (m_rows->depthOf(index.row()) + 1) * m_indentation, name.height()};
}
