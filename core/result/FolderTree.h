#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// Asked now and then during a read; false stops it (the job was reset or
// replaced, the program quits).
using KeepReading = std::function<bool()>;

// A folder read as a tree, every sub-folder expanded. Its nodes are
// numbered: node 0 is the folder (or file) read, and every other node an
// entry of a folder node.
//
// A tree of a million entries is held at once, so the tree keeps its memory
// itself instead of a node object per entry: small plain nodes in one
// table, every name in one buffer as the file system's bytes (a QString of
// its own costs 64 bytes more), every folder's entries as one run in one
// child table, and the rest made when asked (a path from its parents'
// names). A folder read again replaces its part of the tree and an entry
// removed frees its part; freed node slots are reused, and the names and
// the child table are packed once what lies unused in them could be as
// large as what is in use. Node numbers never change while a node lives.
class FolderTree
{
public:
    // The count of a folder that could not be shown whole.
    static constexpr int notCounted = -1;

    // What the tree takes, for a look at its memory.
    struct Footprint
    {
        size_t nodeSlots;   // node slots, freed ones included
        qsizetype nameBytes; // the name buffer
        size_t childSlots;  // the child table
    };

    // The path of node 0, without a trailing slash but for "/".
    const QString &path() const { return m_path; }
    bool isEmpty() const { return m_nodes.empty(); }
    // Every node number lies below it.
    int nodeLimit() const { return static_cast<int>(m_nodes.size()); }

    QString nameOf(int node) const;
    // The name as the file system's bytes (inline: type-to-select asks it of
    // a million nodes at a keystroke).
    QByteArrayView nameBytesOf(int node) const
    {
        const Node &n = nodeAt(node);
        return {m_names.constData() + n.nameAt, static_cast<qsizetype>(n.nameSize)};
    }
    // The folder node that lists `node`; -1 for node 0.
    int parentOf(int node) const { return nodeAt(node).parent; }
    // The place of `node` among its folder's entries.
    int placeOf(int node) const { return nodeAt(node).place; }
    // How deep `node` lies: 0 for node 0.
    int depthOf(int node) const;
    bool isFolder(int node) const { return nodeAt(node).folder; }
    // A folder whose entries the tree holds; not one shown as a row only (a
    // link out of the folder read, a folder already shown, a folder too
    // deep or unreadable).
    bool isEntered(int node) const { return nodeAt(node).entered; }
    // The entries the tree holds of a folder node; 0 for a file.
    int entryCount(int node) const { return nodeAt(node).folder ? nodeAt(node).children.count : 0; }
    // The entry at `place` of the folder node `folder`.
    int entryAt(int folder, int place) const
    {
        return m_children[static_cast<size_t>(nodeAt(folder).children.first + place)];
    }
    // A file's size in bytes; 0 for a folder.
    std::int64_t sizeOf(int node) const { return nodeAt(node).folder ? 0 : nodeAt(node).size; }
    // A folder's count of entries as its row shows it, or notCounted.
    int countedEntries(int node) const { return nodeAt(node).entries; }
    // The path of `node`: path() for node 0.
    QString pathOf(int node) const;

    // The names of every node, one after the other, shared with whoever
    // copies them until the tree changes them; a node's name lies at
    // nameStartOf(node) for nameBytesOf(node).size() bytes.
    const QByteArray &names() const { return m_names; }
    std::uint64_t nameStartOf(int node) const { return nodeAt(node).nameAt; }

    Footprint footprint() const { return {m_nodes.size(), m_names.size(), m_children.size()}; }

    // Frees the entries of the folder node `folder` and everything below
    // them; the folder then holds none, until replaceEntriesOf.
    void dropEntriesOf(int folder);
    // Gives the folder node `folder` the entries that `read` (that folder
    // read again by readSubtree) holds below its node 0, in slots freed
    // before where there are some.
    void replaceEntriesOf(int folder, const FolderTree &read);
    // Removes the entry `node` and everything below it from its folder; the
    // entries after it move up a place. Node 0 stays.
    void remove(int node);

private:
    friend class TreeReader;
    friend FolderTree readTree(const QString &path, const KeepReading &keepReading);
    friend FolderTree readSubtree(const FolderTree &tree, int folder, const KeepReading &keepReading);

    // Where a folder's entries lie in the child table.
    struct ChildRun
    {
        int first;
        int count;
    };

    struct Node
    {
        // A name is one path component: NAME_MAX (255) bytes at most.
        static constexpr int nameSizeBits = 14;
        static constexpr int flagBits = 2; // folder and entered, in the name's word

        union {
            std::int64_t size = 0; // files: bytes
            ChildRun children;     // folders: their entries (none unless entered)
        };
        int parent = -1;
        int place = 0; // among its parent's entries
        int entries = notCounted; // folders: the count their row shows
        std::uint64_t nameAt : 64 - nameSizeBits - flagBits = 0; // in the names
        std::uint64_t nameSize : nameSizeBits = 0;
        bool folder : 1 = false;
        bool entered : 1 = false;
    };
    // A million nodes are held at once.
    static_assert(sizeof(Node) <= 32);

    const Node &nodeAt(int node) const { return m_nodes[static_cast<size_t>(node)]; }
    Node &nodeAt(int node) { return m_nodes[static_cast<size_t>(node)]; }
    // Gives `node` the name `bytes`, added at the end of the names.
    void setName(int node, QByteArrayView bytes);
    // Frees `node` and everything below it for reuse.
    void release(int node);
    // Keeps only the names and child runs that nodes use, once the unused
    // could be as large as what is in use.
    void packWhenLoose();
    void pack();

    QString m_path;
    std::vector<Node> m_nodes;
    std::vector<int> m_children; // every folder's entries, each folder's one run
    QByteArray m_names;
    std::vector<int> m_freeNodes; // slots of nodes freed, reused first
    // The size of the names and the child table when last packed.
    qsizetype m_packedNames = 0;
    size_t m_packedChildren = 0;
};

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

// The count column of a node: "12 ファイル" for a folder, cutFolderText()
// for one not shown whole, nothing for a file.
QString countColumnText(const FolderTree &tree, int node);

// The size of a file row: bytes / 1000 with at most one decimal, then " K".
QString kiloText(std::int64_t bytes);
