#include "gui/models/DirTreeModel.h"

#include "core/platform/FreeInBackground.h"
#include "core/run/ResultRow.h"
#include "gui/models/ResultColumns.h"

#include <QColor>
#include <QSize>

#include <algorithm>

namespace {

constexpr int columns = ResultRow::ColumnCount;

} // namespace

DirTreeModel::DirTreeModel(QObject *parent) : QAbstractItemModel(parent) {}

void DirTreeModel::clear()
{
    beginResetModel();
    ++m_shown;
    m_beingRead = notReading;
    dropTree();
    endResetModel();
}

void DirTreeModel::setTree(FolderTree tree)
{
    beginResetModel();
    ++m_shown;
    m_beingRead = notReading;
    dropTree();
    m_tree = std::move(tree);
    m_packedNames = m_tree.names.size();
    m_packedChildren = m_tree.children.size();
    endResetModel();
}

void DirTreeModel::dropTree()
{
    freeInBackground(std::exchange(m_tree.nodes, {}));
    freeInBackground(std::exchange(m_tree.children, {}));
    m_tree.names = QByteArray();
    m_tree.path.clear();
    m_freeNodes.clear();
}

void DirTreeModel::rereadFolder(const QModelIndex &folder, const KeepReading &keepReading)
{
    const TreeNode *n = node(folder);
    if (!n || !n->entered)
        return;
    const int at = static_cast<int>(n - m_tree.nodes.data());
    const int rows = n->rowCount();
    if (rows > 0) {
        beginRemoveRows(folder, 0, rows - 1);
        for (int row = 0; row < rows; ++row)
            release(m_tree.childAt(at, row));
        m_tree.nodes[static_cast<size_t>(at)].children.count = 0;
        endRemoveRows();
    }
    m_beingRead = at;
    emit dataChanged(folder.siblingAtColumn(0), folder.siblingAtColumn(0));
    // The read lets events through now and then: one of them may replace
    // what the list shows, and then the read has no place to go.
    const quint64 shown = m_shown;
    const FolderTree read = readSubtree(m_tree, at, keepReading);
    if (shown != m_shown)
        return;
    m_beingRead = notReading;
    const int added = read.nodes.front().rowCount();
    if (added > 0) {
        beginInsertRows(folder, 0, added - 1);
        graft(at, read);
        endInsertRows();
    }
    emit dataChanged(folder.siblingAtColumn(0), folder.siblingAtColumn(0));
}

void DirTreeModel::release(int index)
{
    const TreeNode &n = m_tree.nodes[static_cast<size_t>(index)];
    for (int row = 0; row < n.rowCount(); ++row)
        release(m_tree.childAt(index, row));
    m_tree.nodes[static_cast<size_t>(index)] = TreeNode();
    m_freeNodes.push_back(index);
}

void DirTreeModel::graft(int at, const FolderTree &read)
{
    // Where each node read goes: a slot freed before, else a new one.
    std::vector<int> slot(read.nodes.size());
    slot[0] = at;
    for (size_t i = 1; i < read.nodes.size(); ++i) {
        if (!m_freeNodes.empty()) {
            slot[i] = m_freeNodes.back();
            m_freeNodes.pop_back();
        } else {
            slot[i] = static_cast<int>(m_tree.nodes.size());
            m_tree.nodes.emplace_back();
        }
    }
    // The names and the runs of rows read come after the tree's own.
    const auto nameBase = static_cast<std::uint64_t>(m_tree.names.size());
    const int childBase = static_cast<int>(m_tree.children.size());
    m_tree.names.append(read.names);
    for (int child : read.children)
        m_tree.children.push_back(slot[static_cast<size_t>(child)]);
    const ChildRun &rows = read.nodes.front().children;
    m_tree.nodes[static_cast<size_t>(at)].children = {childBase + rows.first, rows.count};
    for (size_t i = 1; i < read.nodes.size(); ++i) {
        TreeNode moved = read.nodes[i];
        moved.parent = slot[static_cast<size_t>(moved.parent)];
        moved.nameAt = moved.nameAt + nameBase;
        if (moved.folder)
            moved.children.first += childBase;
        m_tree.nodes[static_cast<size_t>(slot[i])] = moved;
    }
    if (m_tree.names.size() > 2 * m_packedNames || m_tree.children.size() > 2 * m_packedChildren) {
        packTree(m_tree);
        m_packedNames = m_tree.names.size();
        m_packedChildren = m_tree.children.size();
    }
}

QString DirTreeModel::pathOf(const QModelIndex &index) const
{
    const TreeNode *n = node(index);
    if (!n)
        return {};
    // A plain file given as the root is no entry of a folder.
    if (n->parent < 0 && !n->folder)
        return {};
    return ::pathOf(m_tree, static_cast<int>(n - m_tree.nodes.data()));
}

bool DirTreeModel::removeRows(int row, int count, const QModelIndex &parent)
{
    const TreeNode *p = node(parent);
    if (!p || row < 0 || count <= 0 || row + count > p->rowCount())
        return false;
    const int at = static_cast<int>(p - m_tree.nodes.data());
    beginRemoveRows(parent, row, row + count - 1);
    for (int removed = row; removed < row + count; ++removed)
        release(m_tree.childAt(at, removed));
    // The rows after them move up in the folder's run.
    ChildRun &rows = m_tree.nodes[static_cast<size_t>(at)].children;
    const auto run = m_tree.children.begin() + rows.first;
    std::move(run + row + count, run + rows.count, run + row);
    rows.count -= count;
    for (int moved = row; moved < rows.count; ++moved)
        m_tree.nodes[static_cast<size_t>(m_tree.childAt(at, moved))].row = moved;
    endRemoveRows();
    return true;
}

bool DirTreeModel::isFolder(const QModelIndex &index) const
{
    const TreeNode *n = node(index);
    return n && n->folder;
}

void DirTreeModel::setIcons(const QPixmap &folder, const QPixmap &document)
{
    m_folderIcon = folder;
    m_documentIcon = document;
}

const TreeNode *DirTreeModel::node(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    return &m_tree.nodes[static_cast<size_t>(index.internalId())];
}

QModelIndex DirTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columns)
        return {};
    if (!parent.isValid()) {
        // The tree has one top-level row, its root.
        return row == 0 && !m_tree.nodes.empty() ? createIndex(0, column, quintptr(0)) : QModelIndex();
    }
    const TreeNode *p = node(parent);
    if (!p || row >= p->rowCount())
        return {};
    return createIndex(row, column, quintptr(m_tree.childAt(static_cast<int>(parent.internalId()), row)));
}

QModelIndex DirTreeModel::parent(const QModelIndex &child) const
{
    const TreeNode *n = node(child);
    if (!n || n->parent < 0)
        return {};
    const TreeNode &p = m_tree.nodes[static_cast<size_t>(n->parent)];
    return createIndex(p.row, 0, quintptr(n->parent));
}

int DirTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return m_tree.nodes.empty() ? 0 : 1;
    const TreeNode *p = node(parent);
    return p ? p->rowCount() : 0;
}

int DirTreeModel::columnCount(const QModelIndex &) const
{
    return columns;
}

bool DirTreeModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return rowCount() > 0;
    const TreeNode *p = node(parent);
    return p && p->entered && parent.column() == 0;
}

QVariant DirTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(resultColumns::alignment(column));
    if (role == Qt::SizeHintRole)
        return QSize(0, 18);
    const TreeNode &n = *node(index);
    if (role == Qt::DisplayRole) {
        switch (column) {
        case ResultRow::Name: {
            const int at = static_cast<int>(index.internalId());
            return at == m_beingRead ? m_tree.nameOf(at) + QStringLiteral(" (...)") : m_tree.nameOf(at);
        }
        case ResultRow::Extension:
            // Only files listed in a folder show a size.
            return n.folder || n.parent < 0 ? QString() : kiloText(n.size);
        case ResultRow::FileCount:
            return countColumnText(n);
        default:
            return {};
        }
    }
    // A plain file given as the root gets no picture.
    if (role == Qt::DecorationRole && column == 0 && (n.folder || n.parent >= 0)) {
        const QPixmap &icon = n.folder ? m_folderIcon : m_documentIcon;
        if (!icon.isNull())
            return icon;
    }
    return {};
}

QVariant DirTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return resultColumns::headerData(section, orientation, role);
}

Qt::ItemFlags DirTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TreeNode *n = node(index);
    if (!n || !n->entered)
        f |= Qt::ItemNeverHasChildren;
    return f;
}
