#pragma once

#include <QElapsedTimer>
#include <QTreeView>

class DirTreeModel;

// The result list: the run's working table, then the tree of the folder,
// every folder expanded, with icons, striped rows and type-to-select.
class DirViewList : public QTreeView
{
    Q_OBJECT
public:
    explicit DirViewList(QWidget *parent = nullptr);

    DirTreeModel *rows() const { return m_model; }

    // Shows the folder (or file) at `path` as a fully expanded tree; an empty
    // path changes nothing.
    void scanDir(const QString &path);

    bool displayFinderIcons = true;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void Event_ExpandRow(const QModelIndex &index);

    DirTreeModel *m_model;
    QString lastKeyPressed;
    QElapsedTimer lastKeyPressedAt;
    QElapsedTimer lastTicks;
};
