#include "core/result/FolderTree.h"

#include "core/platform/FileName.h"
#include "core/platform/FileSystem.h"

#include <QFileInfo>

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

QString countText(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" ファイル");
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

    // Enters the folder node `index`, already listed, at `depth`: adds its
    // entries below it and enters every folder among them that it may.
    void enter(int index, const FileId &id, FolderListing &listing, int depth)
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
                visit(child, entry, depth + 1);
        }
    }

private:
    int add(int parent, DirEntry &entry)
    {
        TreeNode node;
        node.parent = parent;
        node.folder = entry.isFolder;
        node.row = static_cast<int>(m_nodes[parent].children.size());
        if (entry.isFolder)
            node.path = m_nodes[parent].path + QLatin1Char('/') + entry.name;
        else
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

    void visit(int index, const DirEntry &entry, int depth)
    {
        TreeNode &node = m_nodes[index];
        const bool elsewhere = m_entered.count(identityOf(entry.target)) > 0
            || (entry.kind == EntryKind::Link && leadsOutside(node.path));
        if (elsewhere) {
            // Shown as a row with its count, never entered.
            const qsizetype count = fs::countEntries(node.path);
            node.countText = count < 0 ? cutFolderText() : countText(count);
            return;
        }
        if (depth > deepestLevel || fs::nameBytes(node.path).size() >= PATH_MAX) {
            node.countText = cutFolderText();
            return;
        }
        FolderListing listing = fs::listFolder(node.path);
        if (!listing.result.ok) {
            node.countText = cutFolderText();
            return;
        }
        node.countText = countText(static_cast<qsizetype>(listing.entries.size()));
        enter(index, entry.target, listing, depth);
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

std::vector<TreeNode> readTree(const QString &path, const KeepReading &keepReading)
{
    std::vector<TreeNode> nodes;
    DirEntry root;
    if (!fs::statPath(path, root).ok)
        return nodes;
    TreeNode top;
    const QString whole = path.endsWith(QLatin1Char('/')) && path.size() > 1 ? path.chopped(1) : path;
    top.name = QFileInfo(whole).fileName();
    top.folder = root.isFolder;
    if (!root.isFolder) {
        nodes.push_back(std::move(top));
        return nodes;
    }
    top.path = whole;
    FolderListing listing = fs::listFolder(top.path);
    top.countText = cutFolderText();
    nodes.push_back(std::move(top));
    if (listing.result.ok) {
        TreeReader reader(nodes, whole, keepReading);
        reader.enter(0, listing.folder, listing, 0);
        nodes[0].countText = countText(static_cast<qsizetype>(nodes[0].children.size()));
    }
    return nodes;
}

std::vector<TreeNode> readSubtree(const std::vector<TreeNode> &tree, int folder, const KeepReading &keepReading)
{
    const TreeNode &shown = tree[static_cast<size_t>(folder)];
    TreeNode top;
    top.name = shown.name;
    top.countText = shown.countText;
    top.path = shown.path;
    top.folder = true;
    std::vector<TreeNode> nodes{std::move(top)};
    if (!shown.entered)
        return nodes;
    TreeReader reader(nodes, tree.front().path, keepReading);
    for (int i = shown.parent; i >= 0; i = tree[static_cast<size_t>(i)].parent)
        reader.shown(tree[static_cast<size_t>(i)].path);
    FolderListing listing = fs::listFolder(shown.path);
    if (listing.result.ok)
        reader.enter(0, listing.folder, listing, depthOf(tree, folder));
    return nodes;
}
