#pragma once

#include <QString>

#include <functional>
#include <vector>

// A folder read as a tree, every sub-folder expanded, as plain nodes.
struct TreeNode
{
    QString name;
    QString sizeText;  // files: thousands of bytes and " K"
    QString countText; // folders: the number of entries and " ファイル"
    QString path;      // folders: where to read them again
    int parent = -1;
    int row = 0; // place among its parent's children
    bool folder = false;
    std::vector<int> children;
};

// Reads `path` as a tree: the root (whose count is of the rows it lists),
// then depth first every entry in listing order, hidden files excepted and
// hidden folders included. A link to a folder is read as that folder, but
// never one that is already an ancestor. `idle` is called now and then
// during a long read.
std::vector<TreeNode> readTree(const QString &path, const std::function<void()> &idle);

// Reads the children of the folder node `parentIndex` into `nodes`
// (appended at its end), with the same rules.
void readChildren(std::vector<TreeNode> &nodes, int parentIndex, const std::function<void()> &idle);

// The size of a file row: bytes / 1000 with at most one decimal, then " K".
QString kiloText(std::int64_t bytes);
