/*
 * Reads folders into one flat vector of nodes joined by indexes. readTree() makes the root node
 * and readChildren() starts from an existing one; both have a TreeReader record the ancestors
 * first, then add the entries, with add() and read() calling each other for each sub-folder. The
 * ancestor set, idle counter and vector are shared through the whole recursion.
 */
#include "views/FolderTree.h"

#include "platform/FileSystem.h"

#include <QFileInfo>

#include <algorithm>
#include <set>
#include <utility>

namespace {

using Identity = std::pair<std::uint64_t, std::uint64_t>;

QString countText(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" ファイル");
}

class TreeReader
{
public:
    TreeReader(std::vector<TreeNode> &nodes, const std::function<void()> &idle) : m_nodes(nodes), m_idle(idle) {}

    // Records `index` itself and each folder above it by device and inode, so a link is recognised
    // whatever its path. Must run before add(), or a link back to one of these would be entered.
    void ancestorsOf(int index)
    {
        for (int i = index; i >= 0; i = m_nodes[i].parent) {
            DirEntry e;
            if (fs::statPath(m_nodes[i].path, e).ok)
                m_ancestors.insert({e.device, e.inode});
        }
    }

    // Reads the folder node `index` and everything below it.
    void read(int index)
    {
        FolderListing listing = fs::listFolder(m_nodes[index].path);
        // Counts all listed entries, even hidden files that get no row; the root's count leaves
        // those out.
        m_nodes[index].countText = countText(static_cast<qsizetype>(listing.entries.size()));
        add(index, listing);
    }

    // Adds a folder node's listed entries below it, taking their names; the
    // set of ancestors stops cycles.
    void add(int index, FolderListing &listing)
    {
        // Room for this folder's entries at once: a large folder then needs
        // no table twice its size.
        const size_t needed = m_nodes.size() + listing.entries.size();
        // Growing by at least half keeps many small folders from each forcing a reallocation: at
        // capacity 1000, needing 1010 reserves 1500.
        if (needed > m_nodes.capacity())
            m_nodes.reserve(std::max(needed, m_nodes.capacity() + m_nodes.capacity() / 2));
        m_nodes[index].children.reserve(listing.entries.size());
        for (DirEntry &entry : listing.entries) {
            if (++m_sinceIdle >= 1000) {
                m_sinceIdle = 0;
                if (m_idle)
                    m_idle();
            }
            if (!entry.isFolder && entry.name.startsWith(QLatin1Char('.')))
                continue;
            TreeNode node;
            node.parent = index;
            node.folder = entry.isFolder;
            node.row = static_cast<int>(m_nodes[index].children.size());
            // The path needs the name, so it is built before the name is moved away.
            if (entry.isFolder)
                node.path = m_nodes[index].path + QLatin1Char('/') + entry.name;
            node.name = std::move(entry.name);
            if (!entry.isFolder)
                node.sizeText = kiloText(entry.size);
            // An index stays valid when the vector reallocates during the recursion; a reference
            // to the node would not.
            const int child = static_cast<int>(m_nodes.size());
            m_nodes.push_back(std::move(node));
            m_nodes[index].children.push_back(child);
            if (!entry.isFolder)
                continue;
            const Identity id{entry.device, entry.inode};
            if (!m_ancestors.insert(id).second) {
                // A link back into its own ancestors: shown, never entered.
                m_nodes[child].countText =
                    countText(static_cast<qsizetype>(fs::listFolder(m_nodes[child].path).entries.size()));
                continue;
            }
            read(child);
            // Only the current chain stays in the set, so two sibling links to one folder are both
            // read.
            m_ancestors.erase(id);
        }
    }

private:
    std::vector<TreeNode> &m_nodes;
    const std::function<void()> &m_idle;
    std::set<Identity> m_ancestors;
    int m_sinceIdle = 0;
};

} // namespace

QString kiloText(std::int64_t bytes)
{
    // 1500 bytes give "1.5 K"; 2000 give "2.0", cut to "2 K".
    const double k = static_cast<double>(bytes) / 1000.0;
    QString text = QString::number(k, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text + QStringLiteral(" K");
}

std::vector<TreeNode> readTree(const QString &path, const std::function<void()> &idle)
{
    std::vector<TreeNode> nodes;
    DirEntry root;
    if (!fs::statPath(path, root).ok)
        return nodes;
    TreeNode top;
    // A trailing slash would leave fileName() empty; a lone "/" is kept as the path.
    const QString whole = path.endsWith(QLatin1Char('/')) && path.size() > 1 ? path.chopped(1) : path;
    top.name = QFileInfo(whole).fileName();
    top.folder = root.isFolder;
    if (!root.isFolder) {
        nodes.push_back(std::move(top));
        return nodes;
    }
    top.path = whole;
    FolderListing listing = fs::listFolder(top.path);
    nodes.push_back(std::move(top));
    TreeReader reader(nodes, idle);
    reader.ancestorsOf(0);
    reader.add(0, listing);
    nodes[0].countText = countText(static_cast<qsizetype>(nodes[0].children.size()));
    return nodes;
}

void readChildren(std::vector<TreeNode> &nodes, int parentIndex, const std::function<void()> &idle)
{
    TreeReader reader(nodes, idle);
    reader.ancestorsOf(parentIndex);
    FolderListing listing = fs::listFolder(nodes[parentIndex].path);
    // Rows are numbered on from the children the node already has, so a fresh read needs that list
    // emptied beforehand.
    reader.add(parentIndex, listing);
}
