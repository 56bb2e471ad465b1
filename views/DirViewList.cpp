#include "views/DirViewList.h"

#include "views/DirTreeModel.h"

DirViewList::DirViewList(QWidget *parent) : QTreeView(parent), m_model(new DirTreeModel(this))
{
    setModel(m_model);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setFocusPolicy(Qt::ClickFocus);
}
