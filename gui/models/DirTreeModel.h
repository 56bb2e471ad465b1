#pragma once

#include "core/result/FolderTree.h"

#include <QAbstractItemModel>
#include <QPixmap>

#include <vector>

// The rows of the result list once a run is over: the tree of the folder.
class DirTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit DirTreeModel(QObject *parent = nullptr);

    void clear();

    void setTree(FolderTree tree);
    const FolderTree &tree() const { return m_tree; }
    // Reads a folder row's children again from the disk; its name shows
    // " (...)" while it is read. The rows it had make room for the new ones.
    void rereadFolder(const QModelIndex &folder, const KeepReading &keepReading);
    // The path of a tree row's entry.
    QString pathOf(const QModelIndex &index) const;
    bool removeRows(int row, int count, const QModelIndex &parent) override;
    // Whether a row is a folder of the tree.
    bool isFolder(const QModelIndex &index) const;

    void setIcons(const QPixmap &folder, const QPixmap &document);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const TreeNode *node(const QModelIndex &index) const;
    // Lets the tree go, freed on the freeing thread.
    void dropTree();
    // Frees the node and everything below it for reuse.
    void release(int index);
    // Puts a folder read again (node 0 of `read`) in place of node `at`.
    void graft(int at, const FolderTree &read);

    FolderTree m_tree;
    // The folder being read again, whose name shows " (...)" meanwhile.
    static constexpr int notReading = -1;
    int m_beingRead = notReading;
    std::vector<int> m_freeNodes; // slots of rows removed or read again
    // The size of the tree's names and child table when they were last
    // packed: rows removed or read again leave unused parts behind, packed
    // away once they could be as large as what is in use.
    qsizetype m_packedNames = 0;
    size_t m_packedChildren = 0;
    quint64 m_shown = 0;          // counts what the list has shown: trees, nothing
    QPixmap m_folderIcon;
    QPixmap m_documentIcon;
};
