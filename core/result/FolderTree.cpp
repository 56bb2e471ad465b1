#include "core/result/FolderTree.h"

#include "core/platform/FileName.h"
#include "core/platform/FileSystem.h"
#include "core/platform/InPlaceOrder.h"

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

int countOf(qsizetype entries)
{
    return entries < 0 || entries > INT_MAX ? FolderTree::notCounted : static_cast<int>(entries);
}

// A tree's own path, without a trailing slash but for "/".
QString treePath(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) && path.size() > 1 ? path.chopped(1) : path;
}

} // namespace

// Reads folders into a tree's own tables.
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
        std::vector<FolderTree::Node> &nodes = m_tree.m_nodes;
        nodes[static_cast<size_t>(index)].entered = true;
        nodes[static_cast<size_t>(index)].children = {static_cast<int>(m_tree.m_children.size()), 0};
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
            FolderTree::Node &node = nodes[firstNode + i];
            node.parent = index;
            node.nameAt = names[i].at;
            node.nameSize = names[i].size;
            // An entry gone since its name was read is left out.
            if (!reader.look(i, entry))
                continue;
            ++entries;
            if (!entry.isFolder && m_tree.m_names[static_cast<qsizetype>(names[i].at)] == '.')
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
        std::vector<int> &children = m_tree.m_children;
        const size_t childrenNeeded = children.size() + static_cast<size_t>(row);
        if (childrenNeeded > children.capacity())
            children.reserve(std::max(childrenNeeded, children.capacity() + children.capacity() / 2));
        for (size_t child = firstNode; child < nodes.size(); ++child) {
            nodes[child].place = static_cast<int>(child - firstNode);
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
        FolderTree::Node &node = m_tree.nodeAt(index);
        const bool elsewhere = m_entered.count(identityOf(target.id)) > 0
            || (target.kind == EntryKind::Link && leadsOutside(path));
        if (elsewhere) {
            // Shown as a row with its count, never entered.
            node.entries = countOf(fs::countEntries(path));
            return;
        }
        if (depth > deepestLevel || fs::nameBytes(path).size() >= PATH_MAX)
            return;
        fs::FolderReader reader(path, m_tree.m_names);
        if (!reader.result().ok)
            return;
        const qsizetype entries = enter(index, path, reader, depth);
        m_tree.nodeAt(index).entries = countOf(entries);
    }

    FolderTree &m_tree;
    const QString m_within; // the root, links resolved: links leading out of it are not entered
    const KeepReading &m_keepReading;
    std::set<Identity> m_entered;
    bool m_stopped = false;
};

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

QString FolderTree::nameOf(int node) const
{
    const QByteArrayView bytes = nameBytesOf(node);
    return fs::nameText(bytes.data(), bytes.size());
}

int FolderTree::depthOf(int node) const
{
    int depth = 0;
    for (int n = parentOf(node); n >= 0; n = parentOf(n))
        ++depth;
    return depth;
}

QString FolderTree::pathOf(int node) const
{
    if (node <= 0)
        return m_path;
    std::vector<int> below; // the nodes from the root's entry down to `node`
    for (int n = node; n > 0; n = parentOf(n))
        below.push_back(n);
    QByteArray path;
    for (auto n = below.rbegin(); n != below.rend(); ++n)
        path.append('/').append(nameBytesOf(*n));
    return m_path + fs::nameText(path);
}

void FolderTree::setName(int node, QByteArrayView bytes)
{
    Node &n = nodeAt(node);
    n.nameAt = static_cast<std::uint64_t>(m_names.size());
    n.nameSize = static_cast<std::uint64_t>(bytes.size());
    m_names.append(bytes);
}

void FolderTree::dropEntriesOf(int folder)
{
    for (int place = 0; place < entryCount(folder); ++place)
        release(entryAt(folder, place));
    nodeAt(folder).children.count = 0;
}

void FolderTree::release(int node)
{
    for (int place = 0; place < entryCount(node); ++place)
        release(entryAt(node, place));
    nodeAt(node) = Node();
    m_freeNodes.push_back(node);
}

void FolderTree::replaceEntriesOf(int folder, const FolderTree &read)
{
    dropEntriesOf(folder);
    // Where each node read goes: a slot freed before, else a new one.
    std::vector<int> slot(read.m_nodes.size());
    slot[0] = folder;
    for (size_t i = 1; i < read.m_nodes.size(); ++i) {
        if (!m_freeNodes.empty()) {
            slot[i] = m_freeNodes.back();
            m_freeNodes.pop_back();
        } else {
            slot[i] = nodeLimit();
            m_nodes.emplace_back();
        }
    }
    // The names and the runs of entries read come after the tree's own.
    const auto nameBase = static_cast<std::uint64_t>(m_names.size());
    const int childBase = static_cast<int>(m_children.size());
    m_names.append(read.m_names);
    for (int child : read.m_children)
        m_children.push_back(slot[static_cast<size_t>(child)]);
    const ChildRun &entries = read.m_nodes.front().children;
    nodeAt(folder).children = {childBase + entries.first, entries.count};
    for (size_t i = 1; i < read.m_nodes.size(); ++i) {
        Node moved = read.m_nodes[i];
        moved.parent = slot[static_cast<size_t>(moved.parent)];
        moved.nameAt = moved.nameAt + nameBase;
        if (moved.folder)
            moved.children.first += childBase;
        nodeAt(slot[i]) = moved;
    }
    packWhenLoose();
}

void FolderTree::remove(int node)
{
    if (node <= 0)
        return;
    const int folder = parentOf(node);
    const int place = placeOf(node);
    release(node);
    // The entries after it move up in the folder's run.
    ChildRun &entries = nodeAt(folder).children;
    const auto run = m_children.begin() + entries.first;
    std::move(run + place + 1, run + entries.count, run + place);
    --entries.count;
    for (int moved = place; moved < entries.count; ++moved)
        nodeAt(entryAt(folder, moved)).place = moved;
}

void FolderTree::packWhenLoose()
{
    if (m_names.size() > 2 * m_packedNames || m_children.size() > 2 * m_packedChildren)
        pack();
}

void FolderTree::pack()
{
    QByteArray names;
    std::vector<int> children;
    for (Node &node : m_nodes) {
        const auto at = static_cast<std::uint64_t>(names.size());
        names.append(m_names.constData() + node.nameAt, static_cast<qsizetype>(node.nameSize));
        node.nameAt = at;
        if (node.folder) {
            const auto run = m_children.begin() + node.children.first;
            node.children.first = static_cast<int>(children.size());
            children.insert(children.end(), run, run + node.children.count);
        }
    }
    m_names = std::move(names);
    m_children = std::move(children);
    m_packedNames = m_names.size();
    m_packedChildren = m_children.size();
}

FolderTree readTree(const QString &path, const KeepReading &keepReading)
{
    FolderTree tree;
    DirEntry root;
    if (!fs::statPath(path, root).ok)
        return tree;
    tree.m_path = treePath(path);
    FolderTree::Node top;
    top.folder = root.isFolder;
    if (root.isFolder)
        top.children = {0, 0};
    tree.m_nodes.push_back(top);
    tree.setName(0, fs::nameBytes(QFileInfo(tree.m_path).fileName()));
    if (root.isFolder) {
        fs::FolderReader folder(tree.m_path, tree.m_names);
        if (folder.result().ok) {
            TreeReader reader(tree, tree.m_path, keepReading);
            reader.enter(0, tree.m_path, folder, 0);
            tree.nodeAt(0).entries = countOf(tree.nodeAt(0).children.count);
        }
    }
    // The room left over from growing is a good part of a large tree.
    tree.m_nodes.shrink_to_fit();
    tree.m_children.shrink_to_fit();
    tree.m_names.squeeze();
    tree.m_packedNames = tree.m_names.size();
    tree.m_packedChildren = tree.m_children.size();
    return tree;
}

FolderTree readSubtree(const FolderTree &tree, int folder, const KeepReading &keepReading)
{
    FolderTree read;
    read.m_path = tree.pathOf(folder);
    FolderTree::Node top;
    top.entries = tree.countedEntries(folder);
    top.folder = true;
    top.children = {0, 0};
    read.m_nodes.push_back(top);
    read.setName(0, tree.nameBytesOf(folder));
    if (!tree.isEntered(folder))
        return read;
    TreeReader reader(read, tree.m_path, keepReading);
    for (int n = tree.parentOf(folder); n >= 0; n = tree.parentOf(n))
        reader.shown(tree.pathOf(n));
    fs::FolderReader listed(read.m_path, read.m_names);
    if (listed.result().ok)
        reader.enter(0, read.m_path, listed, tree.depthOf(folder));
    return read;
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
        if (place.next == tree.entryCount(place.folder)) {
            open.pop_back();
            continue;
        }
        const int entry = tree.entryAt(place.folder, place.next++);
        rows.push_back(entry);
        if (tree.isEntered(entry) && tree.entryCount(entry) > 0 && isOpen(entry))
            open.push_back({entry, 0});
    }
}

std::vector<int> rowsOfOpenTree(const FolderTree &tree)
{
    std::vector<int> rows;
    if (tree.isEmpty())
        return rows;
    rows.reserve(static_cast<size_t>(tree.nodeLimit()));
    rows.push_back(0);
    appendRowsBelow(tree, 0, [](int) { return true; }, rows);
    return rows;
}

QString countColumnText(const FolderTree &tree, int node)
{
    if (!tree.isFolder(node))
        return {};
    if (tree.countedEntries(node) == FolderTree::notCounted)
        return cutFolderText();
    return QString::number(tree.countedEntries(node)) + QStringLiteral(" ファイル");
}
