#include "core/result/FolderTree.h"

#include "core/platform/FileName.h"
#include "core/platform/FileSystem.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <set>
#include <utility>

// A million nodes are held at once.
static_assert(sizeof(TreeNode) <= 32);

namespace {

// Deeper than any real tree: a limit for bind mounts and the like.
constexpr int deepestLevel = 256;

using Identity = std::pair<std::uint64_t, std::uint64_t>;

Identity identityOf(const FileId &id)
{
    return {id.device, id.inode};
}

int countOf(qsizetype entries)
{
    return entries < 0 || entries > INT_MAX ? TreeNode::notCounted : static_cast<int>(entries);
}

class TreeReader
{
public:
    TreeReader(FolderTree &tree, const QString &root, const KeepReading &keepReading)
        : m_tree(tree), m_within(fs::canonicalPath(root)), m_keepReading(keepReading)
    {
    }

    // A folder already on show, above the part being read.
    void shown(const QString &folder)
    {
        DirEntry e;
        if (fs::statPath(folder, e).ok)
            m_entered.insert(identityOf(e.target));
    }

    // Enters the folder node `index` at `path`, already listed, at `depth`:
    // adds its entries below it, one run in the child table, then enters
    // every folder among them that it may.
    void enter(int index, const QString &path, const FileId &id, FolderListing &listing, int depth)
    {
        m_entered.insert(identityOf(id));
        std::vector<TreeNode> &nodes = m_tree.nodes;
        nodes[static_cast<size_t>(index)].entered = true;
        // Room for this folder's entries at once: a large folder then needs
        // no table twice its size.
        const size_t needed = nodes.size() + listing.entries.size();
        if (needed > nodes.capacity())
            nodes.reserve(std::max(needed, nodes.capacity() + nodes.capacity() / 2));
        const int firstNode = static_cast<int>(nodes.size());
        nodes[static_cast<size_t>(index)].children = {static_cast<int>(m_tree.children.size()), 0};
        for (const ListedEntry &entry : listing.entries) {
            if (stopped())
                return;
            if (isShown(listing, entry))
                add(index, listing, entry);
        }
        const int added = nodes[static_cast<size_t>(index)].children.count;
        int child = firstNode;
        for (const ListedEntry &entry : listing.entries) {
            if (child == firstNode + added)
                return;
            if (!isShown(listing, entry))
                continue;
            if (entry.isFolder && !stopped())
                visit(child, path + QLatin1Char('/') + listing.nameOf(entry), entry, depth + 1);
            ++child;
        }
    }

private:
    static bool isShown(const FolderListing &listing, const ListedEntry &entry)
    {
        return entry.isFolder || !listing.isHidden(entry);
    }

    bool stopped()
    {
        if (!m_stopped && m_keepReading && !m_keepReading())
            m_stopped = true;
        return m_stopped;
    }

    void add(int parent, const FolderListing &listing, const ListedEntry &entry)
    {
        TreeNode node;
        node.parent = parent;
        node.folder = entry.isFolder;
        ChildRun &siblings = m_tree.nodes[static_cast<size_t>(parent)].children;
        node.row = siblings.count++;
        if (entry.isFolder)
            node.children = {0, 0};
        else
            node.size = entry.size;
        const int child = static_cast<int>(m_tree.nodes.size());
        m_tree.nodes.push_back(node);
        m_tree.children.push_back(child);
        m_tree.setName(child, listing.nameBytes(entry));
    }

    bool leadsOutside(const QString &link) const
    {
        const QString target = fs::canonicalPath(link);
        return m_within.isEmpty() || target.isEmpty()
            || !(target == m_within || target.startsWith(m_within + QLatin1Char('/')));
    }

    void visit(int index, const QString &path, const EntryData &entry, int depth)
    {
        TreeNode &node = m_tree.nodes[static_cast<size_t>(index)];
        const bool elsewhere = m_entered.count(identityOf(entry.target)) > 0
            || (entry.kind == EntryKind::Link && leadsOutside(path));
        if (elsewhere) {
            // Shown as a row with its count, never entered.
            node.entries = countOf(fs::countEntries(path));
            return;
        }
        if (depth > deepestLevel || fs::nameBytes(path).size() >= PATH_MAX)
            return;
        FolderListing listing = fs::listFolder(path);
        if (!listing.result.ok)
            return;
        node.entries = countOf(static_cast<qsizetype>(listing.entries.size()));
        enter(index, path, entry.target, listing, depth);
    }

    FolderTree &m_tree;
    const QString m_within; // the root, links resolved: links leading out of it are not entered
    const KeepReading &m_keepReading;
    std::set<Identity> m_entered;
    bool m_stopped = false;
};

int depthOf(const std::vector<TreeNode> &tree, int index)
{
    int depth = 0;
    for (int i = tree[static_cast<size_t>(index)].parent; i >= 0; i = tree[static_cast<size_t>(i)].parent)
        ++depth;
    return depth;
}

// A tree's own path, without a trailing slash but for "/".
QString treePath(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) && path.size() > 1 ? path.chopped(1) : path;
}

} // namespace

QString cutFolderText()
{
    return QStringLiteral("表示省略");
}

QString kiloText(std::int64_t bytes)
{
    const double k = static_cast<double>(bytes) / 1000.0;
    QString text = QString::number(k, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text + QStringLiteral(" K");
}

QString FolderTree::nameOf(int index) const
{
    const TreeNode &node = nodes[static_cast<size_t>(index)];
    return fs::nameText(names.constData() + node.nameAt, static_cast<qsizetype>(node.nameSize));
}

void FolderTree::setName(int index, QByteArrayView bytes)
{
    TreeNode &node = nodes[static_cast<size_t>(index)];
    node.nameAt = static_cast<std::uint64_t>(names.size());
    node.nameSize = static_cast<std::uint64_t>(bytes.size());
    names.append(bytes);
}

FolderTree readTree(const QString &path, const KeepReading &keepReading)
{
    FolderTree tree;
    DirEntry root;
    if (!fs::statPath(path, root).ok)
        return tree;
    tree.path = treePath(path);
    TreeNode top;
    top.folder = root.isFolder;
    if (root.isFolder)
        top.children = {0, 0};
    tree.nodes.push_back(top);
    tree.setName(0, fs::nameBytes(QFileInfo(tree.path).fileName()));
    if (!root.isFolder)
        return tree;
    FolderListing listing = fs::listFolder(tree.path);
    if (listing.result.ok) {
        TreeReader reader(tree, tree.path, keepReading);
        reader.enter(0, tree.path, listing.folder, listing, 0);
        tree.nodes[0].entries = countOf(tree.nodes[0].children.count);
    }
    // The room left over from growing is a good part of a large tree.
    tree.nodes.shrink_to_fit();
    tree.children.shrink_to_fit();
    tree.names.squeeze();
    return tree;
}

FolderTree readSubtree(const FolderTree &tree, int folder, const KeepReading &keepReading)
{
    const TreeNode &shown = tree.nodes[static_cast<size_t>(folder)];
    FolderTree read;
    read.path = pathOf(tree, folder);
    TreeNode top;
    top.entries = shown.entries;
    top.folder = true;
    top.children = {0, 0};
    read.nodes.push_back(top);
    read.setName(0, QByteArrayView(tree.names).sliced(static_cast<qsizetype>(shown.nameAt), static_cast<qsizetype>(shown.nameSize)));
    if (!shown.entered)
        return read;
    TreeReader reader(read, tree.path, keepReading);
    for (int i = shown.parent; i >= 0; i = tree.nodes[static_cast<size_t>(i)].parent)
        reader.shown(pathOf(tree, i));
    FolderListing listing = fs::listFolder(read.path);
    if (listing.result.ok)
        reader.enter(0, read.path, listing.folder, listing, depthOf(tree.nodes, folder));
    return read;
}

void packTree(FolderTree &tree)
{
    QByteArray names;
    std::vector<int> children;
    for (TreeNode &node : tree.nodes) {
        const auto at = static_cast<std::uint64_t>(names.size());
        names.append(tree.names.constData() + node.nameAt, static_cast<qsizetype>(node.nameSize));
        node.nameAt = at;
        if (node.folder) {
            const auto run = tree.children.begin() + node.children.first;
            node.children.first = static_cast<int>(children.size());
            children.insert(children.end(), run, run + node.children.count);
        }
    }
    tree.names = std::move(names);
    tree.children = std::move(children);
}

QString pathOf(const FolderTree &tree, int index)
{
    if (index <= 0)
        return tree.path;
    std::vector<int> below; // the nodes from the root's child down to `index`
    for (int i = index; i > 0; i = tree.nodes[static_cast<size_t>(i)].parent)
        below.push_back(i);
    QByteArray names;
    for (auto i = below.rbegin(); i != below.rend(); ++i) {
        const TreeNode &node = tree.nodes[static_cast<size_t>(*i)];
        names += '/';
        names.append(tree.names.constData() + node.nameAt, static_cast<qsizetype>(node.nameSize));
    }
    return tree.path + fs::nameText(names);
}

QString countColumnText(const TreeNode &node)
{
    if (!node.folder)
        return {};
    if (node.entries == TreeNode::notCounted)
        return cutFolderText();
    return QString::number(node.entries) + QStringLiteral(" ファイル");
}
