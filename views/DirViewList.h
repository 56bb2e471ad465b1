#pragma once

#include <QElapsedTimer>
#include "views/ExportText.h"

#include <QTreeView>

#include <functional>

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

    // Every row on show, top to bottom, with whether it is an open folder.
    std::vector<ShownRow> shownRows() const;

    // Asked, with the row's path, when Backspace or Delete is pressed on a
    // selected row; true removes the row from the list (not from the disk).
    // Unset, it answers false.
    std::function<bool(const QString &)> shouldRemoveItem;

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
