#pragma once

#include <QStyledItemDelegate>

class DirTreeModel;

// Draws the name cell of a row of the result tree as a tree view does: set
// in by its depth, after the arrow of a folder that can be opened or
// closed, the room before it selected with its row.
class TreeRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TreeRowDelegate(const DirTreeModel *rows, int indentation, QObject *parent);

    // Where a row's arrow lies, within its name cell at `cell`.
    QRect arrowRect(int row, const QRect &cell) const;
    // Whether a row shows an arrow: a folder that can be opened, or an open
    // one with rows below it.
    bool hasArrow(int row) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const DirTreeModel *m_rows;
    int m_indentation;
};
