#include "core/result/FolderTree.h"

#include "core/platform/FileName.h"
#include "core/platform/FileSystem.h"
#include "core/platform/InPlaceOrder.h"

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

    // Enters the folder node `index` at `path`, whose names `reader` read
    // into the tree's names, at `depth`: adds its entries below it in name
    // order, one run in the child table, then enters every folder among
    // them that it may. The entries go straight into the tree: a folder of
    // a million entries needs no listing of its own beside it. Returns the
    // number of its entries, hidden ones included.
    qsizetype enter(int index, const QString &path, fs::FolderReader &reader, int depth)
    {
        m_entered.insert(identityOf(reader.folder()));
        std::vector<TreeNode> &nodes = m_tree.nodes;
        nodes[static_cast<size_t>(index)].entered = true;
        nodes[static_cast<size_t>(index)].children = {static_cast<int>(m_tree.children.size()), 0};
        const std::vector<NameSpan> &names = reader.names();
        // Room for this folder's entries at once: a large folder then needs
        // no table twice its size.
        const size_t firstNode = nodes.size();
        const size_t needed = firstNode + names.size();
        if (needed > nodes.capacity())
            nodes.reserve(std::max(needed, nodes.capacity() + nodes.capacity() / 2));
        nodes.resize(needed);
        std::vector<char> shown(names.size());
        // What leads to a folder, by entry: entered once the folder is in order.
        std::vector<std::pair<std::uint32_t, Target>> folders;
        qsizetype entries = 0;
        for (size_t i = 0; i < names.size(); ++i) {
            if (stopped()) {
                nodes.resize(firstNode);
                return entries;
            }
            EntryData entry;
            TreeNode &node = nodes[firstNode + i];
            node.parent = index;
            node.nameAt = names[i].at;
            node.nameSize = names[i].size;
            // An entry gone since its name was read is left out.
            if (!reader.look(i, entry))
                continue;
            ++entries;
            if (!entry.isFolder && m_tree.names[static_cast<qsizetype>(names[i].at)] == '.')
                continue;
            shown[i] = 1;
            node.folder = entry.isFolder;
            if (entry.isFolder) {
                node.children = {0, 0};
                folders.push_back({static_cast<std::uint32_t>(i), {entry.target, entry.kind}});
            } else {
                node.size = entry.size;
            }
        }
        std::vector<std::uint32_t> order = reader.takeOrder();
        // Where each folder goes once the entries are in order.
        std::vector<std::pair<int, Target>> toEnter;
        toEnter.reserve(folders.size());
        int row = 0;
        for (std::uint32_t entry : order) {
            if (!shown[entry])
                continue;
            if (nodes[firstNode + entry].folder) {
                const auto found = std::lower_bound(folders.begin(), folders.end(), entry,
                                                    [](const auto &folder, std::uint32_t at) { return folder.first < at; });
                toEnter.push_back({static_cast<int>(firstNode) + row, found->second});
            }
            ++row;
        }
        std::vector<std::pair<std::uint32_t, Target>>().swap(folders);
        nodes.resize(firstNode + putInOrder(nodes.data() + firstNode, shown, order));
        std::vector<int> &children = m_tree.children;
        const size_t childrenNeeded = children.size() + static_cast<size_t>(row);
        if (childrenNeeded > children.capacity())
            children.reserve(std::max(childrenNeeded, children.capacity() + children.capacity() / 2));
        for (size_t child = firstNode; child < nodes.size(); ++child) {
            nodes[child].row = static_cast<int>(child - firstNode);
            children.push_back(static_cast<int>(child));
        }
        nodes[static_cast<size_t>(index)].children.count = row;
        for (const auto &[child, target] : toEnter) {
            if (stopped())
                break;
            visit(child, path + QLatin1Char('/') + m_tree.nameOf(child), target, depth + 1);
        }
        return entries;
    }

private:
    // What a folder row leads to.
    struct Target
    {
        FileId id;
        EntryKind kind;
    };

    bool stopped()
    {
        if (!m_stopped && m_keepReading && !m_keepReading())
            m_stopped = true;
        return m_stopped;
    }

    bool leadsOutside(const QString &link) const
    {
        const QString target = fs::canonicalPath(link);
        return m_within.isEmpty() || target.isEmpty()
            || !(target == m_within || target.startsWith(m_within + QLatin1Char('/')));
    }

    void visit(int index, const QString &path, const Target &target, int depth)
    {
        TreeNode &node = m_tree.nodes[static_cast<size_t>(index)];
        const bool elsewhere = m_entered.count(identityOf(target.id)) > 0
            || (target.kind == EntryKind::Link && leadsOutside(path));
        if (elsewhere) {
            // Shown as a row with its count, never entered.
            node.entries = countOf(fs::countEntries(path));
            return;
        }
        if (depth > deepestLevel || fs::nameBytes(path).size() >= PATH_MAX)
            return;
        fs::FolderReader reader(path, m_tree.names);
        if (!reader.result().ok)
            return;
        const qsizetype entries = enter(index, path, reader, depth);
        m_tree.nodes[static_cast<size_t>(index)].entries = countOf(entries);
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
    const QByteArrayView bytes = nameBytesOf(index);
    return fs::nameText(bytes.data(), bytes.size());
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
    fs::FolderReader folder(tree.path, tree.names);
    if (folder.result().ok) {
        TreeReader reader(tree, tree.path, keepReading);
        reader.enter(0, tree.path, folder, 0);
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
    fs::FolderReader listed(read.path, read.names);
    if (listed.result().ok)
        reader.enter(0, read.path, listed, depthOf(tree.nodes, folder));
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

void appendRowsBelow(const FolderTree &tree, int folder, const std::function<bool(int)> &isOpen,
                     std::vector<int> &rows)
{
    // Depth first, without recursion: a tree can go hundreds of folders deep.
    struct Place
    {
        int folder;
        int next; // the folder's next entry to show
    };
    std::vector<Place> open{{folder, 0}};
    while (!open.empty()) {
        Place &place = open.back();
        if (place.next == tree.nodes[static_cast<size_t>(place.folder)].rowCount()) {
            open.pop_back();
            continue;
        }
        const int entry = tree.childAt(place.folder, place.next++);
        rows.push_back(entry);
        const TreeNode &n = tree.nodes[static_cast<size_t>(entry)];
        if (n.entered && n.rowCount() > 0 && isOpen(entry))
            open.push_back({entry, 0});
    }
}

std::vector<int> rowsOfOpenTree(const FolderTree &tree)
{
    std::vector<int> rows;
    if (tree.nodes.empty())
        return rows;
    rows.reserve(tree.nodes.size());
    rows.push_back(0);
    appendRowsBelow(tree, 0, [](int) { return true; }, rows);
    return rows;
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
