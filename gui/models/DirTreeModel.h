#pragma once

#include "core/result/ExportText.h"
#include "core/result/FolderTree.h"

#include <QAbstractTableModel>
#include <QPixmap>

#include <vector>

// The rows of the result list once a run is over: the tree of the folder as
// the rows on show, top to bottom, each open folder's rows below it. A tree
// of a million entries is one table of row numbers here; a view of it lays
// out only the rows it paints.
class DirTreeModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DirTreeModel(QObject *parent = nullptr);

    void clear();

    // Shows `tree` with every folder open: `rows` are its nodes top to
    // bottom, as rowsOfOpenTree gives them.
    void setTree(FolderTree tree, std::vector<int> rows);
    const FolderTree &tree() const { return m_tree; }

    // The tree's node on show at `row`.
    int nodeAt(int row) const { return m_rows[static_cast<size_t>(row)]; }
    // How deep a row lies: 0 for the root.
    int depthOf(int row) const;
    // The row of the folder a row lies in; -1 for the root.
    int parentRow(int row) const;
    // Whether a row is a folder of the tree.
    bool isFolder(int row) const;
    // Whether a row is a folder whose entries the tree holds: not a link out
    // of the folder taken in, nor one shown as a row only.
    bool canOpen(int row) const;
    bool isOpen(int row) const;
    // The number of rows directly below an open folder's row.
    int entriesShown(int row) const;

    // Hides the rows below a folder's row.
    void close(int row);
    // Reads a folder row's entries again from the disk and shows them, the
    // folders among them closed; its name shows " (...)" while it is read.
    void openAfresh(int row, const KeepReading &keepReading);
    // Takes an entry's row, and the rows below it, out of the list (not off
    // the disk); the root stays. Whether there was such a row.
    bool removeEntry(int row);

    // The rows on show as they are now, each with whether it is an open
    // folder, to be read on any thread.
    ShownRows shownRowsNow() const;

    // The first row whose name begins with `start`, letter case ignored;
    // -1 if none does.
    int firstRowWhoseNameBegins(QStringView start) const;

    // The path of a row's entry; nothing for a plain file given as the root.
    QString pathOf(int row) const;

    void setIcons(const QPixmap &folder, const QPixmap &document);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // The number of rows after `row` that lie below it.
    int rowsBelow(int row) const;
    void hideRowsBelow(int row);
    // Lets the tree go, freed on the freeing thread.
    void dropTree();
    // What assistive technology is told of a row beside its name: how deep
    // it lies and, for a folder, whether it is open.
    QString accessibleDescription(int row) const;

    FolderTree m_tree;
    std::vector<int> m_rows;    // the node on show at each row
    std::vector<bool> m_closed; // by node: a folder whose rows are hidden
    // The folder being read again, whose name shows " (...)" meanwhile.
    static constexpr int notReading = -1;
    int m_beingRead = notReading;
    quint64 m_shown = 0; // counts what the list has shown: trees, nothing
    QPixmap m_folderIcon;
    QPixmap m_documentIcon;
};
