#include "gui/models/DirTreeModel.h"

#include "core/platform/FreeInBackground.h"

#include <QColor>
#include <QSize>

namespace {

constexpr int columns = ResultRow::ColumnCount;

const QString headings[columns] = {
    QStringLiteral("新ファイル名"), QStringLiteral("拡張子"),     QStringLiteral("ファイルサイズ"),
    QStringLiteral("作成日"),       QStringLiteral("旧ファイル名"), QStringLiteral("ファイル数"),
};

} // namespace

DirTreeModel::DirTreeModel(QObject *parent) : QAbstractItemModel(parent) {}

void DirTreeModel::clear()
{
    beginResetModel();
    ++m_shown;
    m_beingRead = notReading;
    m_isTree = false;
    m_run = nullptr;
    freeInBackground(std::exchange(m_tree.nodes, {}));
    m_freeNodes.clear();
    endResetModel();
}

void DirTreeModel::showResults(const RunEngine *run)
{
    beginResetModel();
    ++m_shown;
    m_beingRead = notReading;
    m_isTree = false;
    freeInBackground(std::exchange(m_tree.nodes, {}));
    m_freeNodes.clear();
    m_run = run;
    endResetModel();
}

void DirTreeModel::resultsChanged(int first, int last)
{
    emit dataChanged(index(first, 0), index(last, columns - 1));
}

void DirTreeModel::setTree(FolderTree tree)
{
    beginResetModel();
    ++m_shown;
    m_beingRead = notReading;
    m_isTree = true;
    m_run = nullptr;
    m_tree.path = std::move(tree.path);
    freeInBackground(std::exchange(m_tree.nodes, std::move(tree.nodes)));
    m_freeNodes.clear();
    endResetModel();
}

void DirTreeModel::rereadFolder(const QModelIndex &folder, const KeepReading &keepReading)
{
    const TreeNode *n = node(folder);
    if (!n || !n->entered)
        return;
    const int at = static_cast<int>(n - m_tree.nodes.data());
    if (!m_tree.nodes[at].children.empty()) {
        beginRemoveRows(folder, 0, static_cast<int>(m_tree.nodes[at].children.size()) - 1);
        for (int child : m_tree.nodes[at].children)
            release(child);
        m_tree.nodes[at].children.clear();
        endRemoveRows();
    }
    m_beingRead = at;
    emit dataChanged(folder.siblingAtColumn(0), folder.siblingAtColumn(0));
    // The read lets events through now and then: one of them may replace
    // what the list shows, and then the read has no place to go.
    const quint64 shown = m_shown;
    std::vector<TreeNode> read = readSubtree(m_tree, at, keepReading);
    if (shown != m_shown)
        return;
    m_beingRead = notReading;
    const int added = static_cast<int>(read.front().children.size());
    if (added > 0) {
        beginInsertRows(folder, 0, added - 1);
        graft(at, read);
        endInsertRows();
    }
    emit dataChanged(folder.siblingAtColumn(0), folder.siblingAtColumn(0));
}

void DirTreeModel::release(int index)
{
    TreeNode &n = m_tree.nodes[static_cast<size_t>(index)];
    for (int child : n.children)
        release(child);
    n = TreeNode();
    m_freeNodes.push_back(index);
}

void DirTreeModel::graft(int at, std::vector<TreeNode> &read)
{
    // Where each node read goes: a slot freed before, else a new one.
    std::vector<int> slot(read.size());
    slot[0] = at;
    for (size_t i = 1; i < read.size(); ++i) {
        if (!m_freeNodes.empty()) {
            slot[i] = m_freeNodes.back();
            m_freeNodes.pop_back();
        } else {
            slot[i] = static_cast<int>(m_tree.nodes.size());
            m_tree.nodes.emplace_back();
        }
    }
    for (size_t i = 0; i < read.size(); ++i) {
        for (int &child : read[i].children)
            child = slot[static_cast<size_t>(child)];
    }
    m_tree.nodes[static_cast<size_t>(at)].children = std::move(read.front().children);
    for (size_t i = 1; i < read.size(); ++i) {
        TreeNode &moved = read[i];
        moved.parent = slot[static_cast<size_t>(moved.parent)];
        m_tree.nodes[static_cast<size_t>(slot[i])] = std::move(moved);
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
    if (!p || row < 0 || count <= 0 || row + count > static_cast<int>(p->children.size()))
        return false;
    const int at = static_cast<int>(p - m_tree.nodes.data());
    beginRemoveRows(parent, row, row + count - 1);
    auto &children = m_tree.nodes[at].children;
    children.erase(children.begin() + row, children.begin() + row + count);
    for (size_t i = static_cast<size_t>(row); i < children.size(); ++i)
        m_tree.nodes[static_cast<size_t>(children[i])].row = static_cast<int>(i);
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

int DirTreeModel::resultCount() const
{
    return m_run ? static_cast<int>(m_run->results().size()) : 0;
}

const TreeNode *DirTreeModel::node(const QModelIndex &index) const
{
    if (!m_isTree || !index.isValid())
        return nullptr;
    return &m_tree.nodes[static_cast<size_t>(index.internalId())];
}

QModelIndex DirTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columns)
        return {};
    if (!m_isTree) {
        if (parent.isValid() || row >= resultCount())
            return {};
        return createIndex(row, column, quintptr(row));
    }
    if (!parent.isValid()) {
        // The tree has one top-level row, its root.
        return row == 0 && !m_tree.nodes.empty() ? createIndex(0, column, quintptr(0)) : QModelIndex();
    }
    const TreeNode *p = node(parent);
    if (!p || row >= static_cast<int>(p->children.size()))
        return {};
    return createIndex(row, column, quintptr(p->children[static_cast<size_t>(row)]));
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
    if (!m_isTree)
        return parent.isValid() ? 0 : resultCount();
    if (!parent.isValid())
        return m_tree.nodes.empty() ? 0 : 1;
    const TreeNode *p = node(parent);
    return p ? static_cast<int>(p->children.size()) : 0;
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
        return QVariant::fromValue(Qt::AlignVCenter | (column == ResultRow::FileCount ? Qt::AlignRight : Qt::AlignLeft));
    if (role == Qt::SizeHintRole)
        return QSize(0, 18);
    if (!m_isTree) {
        if (role == Qt::DisplayRole)
            return m_run->results()[static_cast<size_t>(index.row())].text(column, m_run->sourceOf(index.row()));
        return {};
    }
    const TreeNode &n = *node(index);
    if (role == Qt::DisplayRole) {
        switch (column) {
        case ResultRow::Name:
            return &n - m_tree.nodes.data() == m_beingRead ? n.name + QStringLiteral(" (...)") : n.name;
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
    if (orientation != Qt::Horizontal || section < 0 || section >= columns)
        return {};
    if (role == Qt::DisplayRole)
        return headings[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (section == ResultRow::FileCount ? Qt::AlignRight : Qt::AlignLeft));
    return {};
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
