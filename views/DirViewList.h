#pragma once

#include <QTreeView>

class DirTreeModel;

// The result list: the run's working table, then the tree of the folder.
class DirViewList : public QTreeView
{
    Q_OBJECT
public:
    explicit DirViewList(QWidget *parent = nullptr);

    DirTreeModel *rows() const { return m_model; }

private:
    DirTreeModel *m_model;
};
