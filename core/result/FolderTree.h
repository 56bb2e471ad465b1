#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// Where a folder's rows lie in its tree's child table.
struct ChildRun
{
    int first;
    int count;
};

// A folder read as a tree, every sub-folder expanded, as plain nodes. A
// million of them are held at once, so a node is small: its name lies in
// the tree's one name buffer as the file system's bytes (a QString of its
// own costs 64 bytes more), a folder's rows in the tree's one child table, and
// the rest is made when asked (a folder's path from its parents' names).
struct TreeNode
{
    // The count of a folder that could not be shown whole.
    static constexpr int notCounted = -1;
    // A name is one path component: NAME_MAX (255) bytes at most.
    static constexpr int nameSizeBits = 14;
    static constexpr int flagBits = 2; // folder and entered, in the name's word

    union {
        std::int64_t size = 0; // files: bytes, shown by kiloText
        ChildRun children;     // folders: their rows (none unless entered)
    };
    int parent = -1;
    int row = 0; // place among its parent's children
    // Folders: the number of entries the count column shows, or notCounted.
    int entries = notCounted;
    std::uint64_t nameAt : 64 - nameSizeBits - flagBits = 0; // where its name starts in the tree's names
    std::uint64_t nameSize : nameSizeBits = 0;
    bool folder : 1 = false;
    // A folder whose entries the tree shows; not one shown as a row only
    // (a link out of the folder taken in, a folder already shown, a folder
    // too deep or unreadable).
    bool entered : 1 = false;

    // The number of rows below it.
    int rowCount() const { return folder ? children.count : 0; }
};

// The tree of the folder at `path`: node 0 is that folder (or file).
struct FolderTree
{
    QString path;
    std::vector<TreeNode> nodes;
    // Every folder's rows as node numbers, each folder's one run of them.
    std::vector<int> children;
    // Every node's name as the file system's bytes, one after the other.
    QByteArray names;

    // The name of node `index` as shown.
    QString nameOf(int index) const;
    // The same as the file system's bytes.
    QByteArrayView nameBytesOf(int index) const
    {
        const TreeNode &node = nodes[static_cast<size_t>(index)];
        return {names.constData() + node.nameAt, static_cast<qsizetype>(node.nameSize)};
    }
    // The node at `row` of the folder node `folder`.
    int childAt(int folder, int row) const
    {
        return children[static_cast<size_t>(nodes[static_cast<size_t>(folder)].children.first + row)];
    }
    // Gives node `index` the name `bytes`, added at the end of the names.
    void setName(int index, QByteArrayView bytes);
};

// Asked now and then during a read; false stops it (the job was reset or
// replaced, the program quits).
using KeepReading = std::function<bool()>;

// The count column of a folder that could not be shown whole.
QString cutFolderText();

// Reads `path` as a tree: the root (whose count is of the rows it lists),
// then depth first every entry in listing order, hidden files excepted and
// hidden folders included. A link to a folder is read as that folder when
// it leads to a folder inside the root not shown yet; otherwise it is a row
// of its own, never entered. No folder is entered twice. A folder too deep,
// with too long a path or unreadable shows cutFolderText().
FolderTree readTree(const QString &path, const KeepReading &keepReading);

// Reads the folder node `folder` of a tree that readTree made again from
// the disk, by the same rules: node 0 of the result is that folder, with
// its entries below it, and the result's path is that folder's.
FolderTree readSubtree(const FolderTree &tree, int folder, const KeepReading &keepReading);

// The nodes below the folder node `folder` as a tree view shows them, top
// to bottom, appended to `rows`: each entry, followed by what it holds when
// it is a folder of the tree that `isOpen` says is open.
void appendRowsBelow(const FolderTree &tree, int folder, const std::function<bool(int)> &isOpen,
                     std::vector<int> &rows);

// Every node of the tree as a tree view shows it with every folder open:
// the root, then the rows below it.
std::vector<int> rowsOfOpenTree(const FolderTree &tree);

// Packs the names and the child table of a tree whose rows were removed or
// read again, keeping only what its nodes use. Node numbers do not change.
void packTree(FolderTree &tree);

// The path of node `index`: the tree's own path for node 0.
QString pathOf(const FolderTree &tree, int index);

// The count column of a row: "12 ファイル" for a folder, cutFolderText()
// for one not shown whole, nothing for a file.
QString countColumnText(const TreeNode &node);

// The size of a file row: bytes / 1000 with at most one decimal, then " K".
QString kiloText(std::int64_t bytes);
