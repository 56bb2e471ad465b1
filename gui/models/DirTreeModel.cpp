#include "gui/models/DirTreeModel.h"

#include "core/platform/FileName.h"
#include "core/platform/FreeInBackground.h"
#include "core/run/ResultRow.h"
#include "gui/models/ResultColumns.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int columns = ResultRow::ColumnCount;

} // namespace

DirTreeModel::DirTreeModel(QObject *parent) : QAbstractTableModel(parent) {}

void DirTreeModel::clear()
{
    beginResetModel();
    ++m_shown;
    m_beingRead = notReading;
    dropTree();
    endResetModel();
}

void DirTreeModel::setTree(FolderTree tree, std::vector<int> rows)
{
    beginResetModel();
    ++m_shown;
    m_beingRead = notReading;
    dropTree();
    m_tree = std::move(tree);
    m_rows = std::move(rows);
    m_packedNames = m_tree.names.size();
    m_packedChildren = m_tree.children.size();
    m_closed.assign(m_tree.nodes.size(), false);
    endResetModel();
}

void DirTreeModel::dropTree()
{
    freeInBackground(std::exchange(m_tree.nodes, {}));
    freeInBackground(std::exchange(m_tree.children, {}));
    freeInBackground(std::exchange(m_rows, {}));
    m_closed = {};
    m_tree.names = QByteArray();
    m_tree.path.clear();
    m_freeNodes.clear();
}

int DirTreeModel::depthOf(int row) const
{
    int depth = 0;
    for (int n = nodeOf(row).parent; n >= 0; n = m_tree.nodes[static_cast<size_t>(n)].parent)
        ++depth;
    return depth;
}

int DirTreeModel::parentRow(int row) const
{
    const int parent = nodeOf(row).parent;
    if (parent < 0)
        return -1;
    while (--row >= 0 && nodeAt(row) != parent) {
    }
    return row;
}

int DirTreeModel::rowsBelow(int row) const
{
    // A folder's rows follow it, each deeper than it.
    const int depth = depthOf(row);
    const int rows = rowCount();
    int below = row + 1;
    while (below < rows && depthOf(below) > depth)
        ++below;
    return below - row - 1;
}

bool DirTreeModel::isFolder(int row) const
{
    return nodeOf(row).folder;
}

bool DirTreeModel::canOpen(int row) const
{
    return nodeOf(row).entered;
}

bool DirTreeModel::isOpen(int row) const
{
    return canOpen(row) && !m_closed[static_cast<size_t>(nodeAt(row))];
}

int DirTreeModel::entriesShown(int row) const
{
    return isOpen(row) ? nodeOf(row).rowCount() : 0;
}

void DirTreeModel::close(int row)
{
    if (!isOpen(row))
        return;
    m_closed[static_cast<size_t>(nodeAt(row))] = true;
    hideRowsBelow(row);
    emit dataChanged(index(row, 0), index(row, 0));
}

void DirTreeModel::hideRowsBelow(int row)
{
    const int below = rowsBelow(row);
    if (below == 0)
        return;
    beginRemoveRows({}, row + 1, row + below);
    m_rows.erase(m_rows.begin() + row + 1, m_rows.begin() + row + 1 + below);
    endRemoveRows();
}

void DirTreeModel::openAfresh(int row, const KeepReading &keepReading)
{
    if (!canOpen(row))
        return;
    const int at = nodeAt(row);
    hideRowsBelow(row);
    const TreeNode &folder = m_tree.nodes[static_cast<size_t>(at)];
    for (int entry = 0; entry < folder.rowCount(); ++entry)
        release(m_tree.childAt(at, entry));
    m_tree.nodes[static_cast<size_t>(at)].children.count = 0;
    m_closed[static_cast<size_t>(at)] = false;
    m_beingRead = at;
    emit dataChanged(index(row, 0), index(row, 0));
    // The read lets events through now and then: one of them may replace
    // what the list shows, and then the read has no place to go.
    const quint64 shown = m_shown;
    const FolderTree read = readSubtree(m_tree, at, keepReading);
    if (shown != m_shown)
        return;
    m_beingRead = notReading;
    graft(at, read);
    if (row >= rowCount() || nodeAt(row) != at)
        row = static_cast<int>(std::find(m_rows.begin(), m_rows.end(), at) - m_rows.begin());
    if (row == rowCount())
        return;
    std::vector<int> rows;
    appendRowsBelow(m_tree, at, [this](int folder) { return !m_closed[static_cast<size_t>(folder)]; }, rows);
    if (!rows.empty()) {
        beginInsertRows({}, row + 1, row + static_cast<int>(rows.size()));
        m_rows.insert(m_rows.begin() + row + 1, rows.begin(), rows.end());
        endInsertRows();
    }
    emit dataChanged(index(row, 0), index(row, 0));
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
            m_closed.push_back(true);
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
        // A folder opened shows its own entries; those below them wait
        // until they are opened in turn.
        m_closed[static_cast<size_t>(slot[i])] = true;
    }
    if (m_tree.names.size() > 2 * m_packedNames || m_tree.children.size() > 2 * m_packedChildren) {
        packTree(m_tree);
        m_packedNames = m_tree.names.size();
        m_packedChildren = m_tree.children.size();
    }
}

QString DirTreeModel::pathOf(int row) const
{
    const TreeNode &n = nodeOf(row);
    // A plain file given as the root is no entry of a folder.
    if (n.parent < 0 && !n.folder)
        return {};
    return ::pathOf(m_tree, nodeAt(row));
}

bool DirTreeModel::removeEntry(int row)
{
    if (row <= 0 || row >= rowCount())
        return false;
    const int at = nodeAt(row);
    const int folder = nodeOf(row).parent;
    const int place = nodeOf(row).row;
    const int below = rowsBelow(row);
    beginRemoveRows({}, row, row + below);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + below + 1);
    release(at);
    // The entries after it move up in the folder's run.
    ChildRun &entries = m_tree.nodes[static_cast<size_t>(folder)].children;
    const auto run = m_tree.children.begin() + entries.first;
    std::move(run + place + 1, run + entries.count, run + place);
    --entries.count;
    for (int moved = place; moved < entries.count; ++moved)
        m_tree.nodes[static_cast<size_t>(m_tree.childAt(folder, moved))].row = moved;
    endRemoveRows();
    return true;
}

void DirTreeModel::setIcons(const QPixmap &folder, const QPixmap &document)
{
    m_folderIcon = folder;
    m_documentIcon = document;
}

ShownRows DirTreeModel::shownRowsNow() const
{
    struct Line
    {
        std::uint64_t nameAt;
        std::uint32_t nameSize;
        bool open;
    };
    auto lines = std::make_shared<std::vector<Line>>();
    lines->reserve(m_rows.size());
    for (int row = 0; row < rowCount(); ++row) {
        const TreeNode &node = nodeOf(row);
        lines->push_back({node.nameAt, static_cast<std::uint32_t>(node.nameSize), isOpen(row)});
    }
    // The names are shared with the tree until it changes them.
    return {static_cast<qsizetype>(lines->size()), [names = m_tree.names, lines](qsizetype row) {
                const Line &line = (*lines)[static_cast<size_t>(row)];
                return ShownRow{fs::nameText(names.constData() + line.nameAt, static_cast<qsizetype>(line.nameSize)),
                                line.open};
            }};
}

int DirTreeModel::firstRowWhoseNameBegins(QStringView start) const
{
    const fs::NameStart matches(start);
    // Names are looked at in the order the tree keeps its nodes, close to
    // the order of the names in memory, and the rows then go through the
    // answers: row by row, nodes and names lie all over memory, and a
    // million rows took 50 ms that way.
    std::vector<bool> nodeMatches(m_tree.nodes.size());
    for (size_t node = 0; node < nodeMatches.size(); ++node)
        nodeMatches[node] = matches.begins(m_tree.nameBytesOf(static_cast<int>(node)));
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [&](int node) { return nodeMatches[static_cast<size_t>(node)]; });
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

int DirTreeModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int DirTreeModel::columnCount(const QModelIndex &) const
{
    return columns;
}

QVariant DirTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(resultColumns::alignment(column));
    const TreeNode &n = nodeOf(index.row());
    if (role == Qt::DisplayRole) {
        switch (column) {
        case ResultRow::Name: {
            const int at = nodeAt(index.row());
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
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
