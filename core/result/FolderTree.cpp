#include "core/result/FolderTree.h"

#include "core/platform/FileName.h"
#include "core/platform/FileSystem.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <set>
#include <utility>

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
    TreeReader(std::vector<TreeNode> &nodes, const QString &root, const KeepReading &keepReading)
        : m_nodes(nodes), m_within(fs::canonicalPath(root)), m_keepReading(keepReading)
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
    // adds its entries below it and enters every folder among them that it
    // may.
    void enter(int index, const QString &path, const FileId &id, FolderListing &listing, int depth)
    {
        m_entered.insert(identityOf(id));
        m_nodes[index].entered = true;
        // Room for this folder's entries at once: a large folder then needs
        // no table twice its size.
        const size_t needed = m_nodes.size() + listing.entries.size();
        if (needed > m_nodes.capacity())
            m_nodes.reserve(std::max(needed, m_nodes.capacity() + m_nodes.capacity() / 2));
        m_nodes[index].children.reserve(listing.entries.size());
        for (DirEntry &entry : listing.entries) {
            if (m_stopped || (m_keepReading && !m_keepReading())) {
                m_stopped = true;
                return;
            }
            if (!entry.isFolder && entry.name.startsWith(QLatin1Char('.')))
                continue;
            const int child = add(index, entry);
            if (entry.isFolder)
                visit(child, path + QLatin1Char('/') + m_nodes[child].name, entry, depth + 1);
        }
    }

private:
    int add(int parent, DirEntry &entry)
    {
        TreeNode node;
        node.parent = parent;
        node.folder = entry.isFolder;
        node.row = static_cast<int>(m_nodes[parent].children.size());
        if (!entry.isFolder)
            node.size = entry.size;
        node.name = std::move(entry.name);
        const int child = static_cast<int>(m_nodes.size());
        m_nodes.push_back(std::move(node));
        m_nodes[parent].children.push_back(child);
        return child;
    }

    bool leadsOutside(const QString &link) const
    {
        const QString target = fs::canonicalPath(link);
        return m_within.isEmpty() || target.isEmpty()
            || !(target == m_within || target.startsWith(m_within + QLatin1Char('/')));
    }

    void visit(int index, const QString &path, const DirEntry &entry, int depth)
    {
        TreeNode &node = m_nodes[index];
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

    std::vector<TreeNode> &m_nodes;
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

FolderTree readTree(const QString &path, const KeepReading &keepReading)
{
    FolderTree tree;
    DirEntry root;
    if (!fs::statPath(path, root).ok)
        return tree;
    TreeNode top;
    tree.path = path.endsWith(QLatin1Char('/')) && path.size() > 1 ? path.chopped(1) : path;
    top.name = QFileInfo(tree.path).fileName();
    top.folder = root.isFolder;
    tree.nodes.push_back(std::move(top));
    if (!root.isFolder)
        return tree;
    FolderListing listing = fs::listFolder(tree.path);
    if (listing.result.ok) {
        TreeReader reader(tree.nodes, tree.path, keepReading);
        reader.enter(0, tree.path, listing.folder, listing, 0);
        tree.nodes[0].entries = countOf(static_cast<qsizetype>(tree.nodes[0].children.size()));
    }
    return tree;
}

std::vector<TreeNode> readSubtree(const FolderTree &tree, int folder, const KeepReading &keepReading)
{
    const TreeNode &shown = tree.nodes[static_cast<size_t>(folder)];
    TreeNode top;
    top.name = shown.name;
    top.entries = shown.entries;
    top.folder = true;
    std::vector<TreeNode> nodes{std::move(top)};
    if (!shown.entered)
        return nodes;
    TreeReader reader(nodes, tree.path, keepReading);
    for (int i = shown.parent; i >= 0; i = tree.nodes[static_cast<size_t>(i)].parent)
        reader.shown(pathOf(tree, i));
    const QString path = pathOf(tree, folder);
    FolderListing listing = fs::listFolder(path);
    if (listing.result.ok)
        reader.enter(0, path, listing.folder, listing, depthOf(tree.nodes, folder));
    return nodes;
}

QString pathOf(const FolderTree &tree, int index)
{
    QStringList names;
    for (int i = index; i > 0; i = tree.nodes[static_cast<size_t>(i)].parent)
        names.prepend(tree.nodes[static_cast<size_t>(i)].name);
    return names.isEmpty() ? tree.path : tree.path + QLatin1Char('/') + names.join(QLatin1Char('/'));
}

QString countColumnText(const TreeNode &node)
{
    if (!node.folder)
        return {};
    if (node.entries == TreeNode::notCounted)
        return cutFolderText();
    return QString::number(node.entries) + QStringLiteral(" ファイル");
}
