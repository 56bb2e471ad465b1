#pragma once

#include "core/platform/WorkAside.h"
#include "core/result/FolderTree.h"
#include "gui/widgets/FlatList.h"

#include <QElapsedTimer>

#include <functional>

class DirTreeModel;
class TreeRowDelegate;

// The result list's tree of the folder once a run is over, every folder
// open, with icons, striped rows and type-to-select. A flat list of the rows
// on show, drawn as a tree: a tree view lays out every row of a tree it is
// given, a million of them at the end of a large run, and keeps a record
// of its own for each (40 bytes, where a FlatList keeps 8): hence no
// QTreeView here.
class FolderTreeList : public FlatList
{
    Q_OBJECT
public:
    explicit FolderTreeList(QWidget *parent = nullptr);

    DirTreeModel *rows() const { return m_model; }

    // Reads the folder (or file) at `path` as a tree on a thread of its own,
    // so the window goes on answering, and shows it fully expanded once read.
    // An empty path changes nothing.
    void showTreeOf(const QString &path);
    // Whether a tree is being read.
    bool isReading() const { return m_reading; }
    // Empties the list; a tree still being read stops and is never shown.
    void clearRows();
    // Waits until no read is under way, the ones let go of included (a read
    // told to stop ends after the entry it is reading). A tree read is
    // shown later, by the event loop.
    void waitForReads() { m_reader.wait(); }

    bool showIcons = true;

    // Opens a folder row, reading its entries again from the disk.
    void expand(int row);
    // Hides the rows below a folder's row.
    void collapse(int row);
    bool isExpanded(int row) const;

    // Asked, with the row's path, when Backspace or Delete is pressed on a
    // selected row; true removes the row from the list (not from the disk).
    // Unset, it answers false.
    std::function<bool(const QString &)> shouldRemoveItem;

signals:
    // A tree that showTreeOf read is on show.
    void treeShown();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Left closes an open folder, else goes to the folder the row lies in;
    // Right opens a closed folder, else goes to its first row.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void toggle(int row);
    void showTree(FolderTree tree, std::vector<int> rows);
    DirTreeModel *m_model;
    TreeRowDelegate *m_names;
    QElapsedTimer sinceEventsRan;
    bool m_reading = false;
    // Reads the trees; a read still going on when the list goes, or when
    // another read or clearRows comes, is told to stop and never shown.
    WorkAside m_reader;
};
