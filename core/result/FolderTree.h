#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// A folder read as a tree, every sub-folder expanded, as plain nodes. A
// million of them are held at once: a node keeps what its row shows and
// makes the rest when asked (a folder's path from its parents' names).
struct TreeNode
{
    // The count of a folder that could not be shown whole.
    static constexpr int notCounted = -1;

    QString name;
    std::int64_t size = 0; // files: bytes, shown by kiloText
    int parent = -1;
    int row = 0; // place among its parent's children
    // Folders: the number of entries the count column shows, or notCounted.
    int entries = notCounted;
    bool folder = false;
    // A folder whose entries the tree shows; not one shown as a row only
    // (a link out of the folder taken in, a folder already shown, a folder
    // too deep or unreadable).
    bool entered = false;
    std::vector<int> children;
};

// The tree of the folder at `path`: node 0 is that folder (or file).
struct FolderTree
{
    QString path;
    std::vector<TreeNode> nodes;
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
// its entries below it.
std::vector<TreeNode> readSubtree(const FolderTree &tree, int folder, const KeepReading &keepReading);

// The path of node `index`: the tree's own path for node 0.
QString pathOf(const FolderTree &tree, int index);

// The count column of a row: "12 ファイル" for a folder, cutFolderText()
// for one not shown whole, nothing for a file.
QString countColumnText(const TreeNode &node);

// The size of a file row: bytes / 1000 with at most one decimal, then " K".
QString kiloText(std::int64_t bytes);
