#include "gui/models/DirTreeModel.h"

#include "core/platform/FileName.h"
#include "core/platform/FreeInBackground.h"
#include "gui/models/ResultColumns.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int columns = resultColumns::Count;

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
    m_closed.assign(static_cast<size_t>(m_tree.nodeLimit()), false);
    endResetModel();
}

void DirTreeModel::dropTree()
{
    freeInBackground(std::make_shared<FolderTree>(std::exchange(m_tree, {})));
    freeInBackground(std::exchange(m_rows, {}));
    m_closed = {};
}

int DirTreeModel::depthOf(int row) const
{
    return m_tree.depthOf(nodeAt(row));
}

int DirTreeModel::parentRow(int row) const
{
    const int parent = m_tree.parentOf(nodeAt(row));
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
    return m_tree.isFolder(nodeAt(row));
}

bool DirTreeModel::canOpen(int row) const
{
    return m_tree.isEntered(nodeAt(row));
}

bool DirTreeModel::isOpen(int row) const
{
    return canOpen(row) && !m_closed[static_cast<size_t>(nodeAt(row))];
}

int DirTreeModel::entriesShown(int row) const
{
    return isOpen(row) ? m_tree.entryCount(nodeAt(row)) : 0;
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
    m_tree.dropEntriesOf(at);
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
    m_tree.replaceEntriesOf(at, read);
    // A folder opened shows its own entries; those below them wait until
    // they are opened in turn.
    m_closed.resize(static_cast<size_t>(m_tree.nodeLimit()));
    std::vector<int> below;
    appendRowsBelow(m_tree, at, [](int) { return true; }, below);
    for (int node : below)
        m_closed[static_cast<size_t>(node)] = true;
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

QString DirTreeModel::pathOf(int row) const
{
    const int node = nodeAt(row);
    // A plain file given as the root is no entry of a folder.
    if (m_tree.parentOf(node) < 0 && !m_tree.isFolder(node))
        return {};
    return m_tree.pathOf(node);
}

bool DirTreeModel::removeEntry(int row)
{
    if (row <= 0 || row >= rowCount())
        return false;
    const int below = rowsBelow(row);
    beginRemoveRows({}, row, row + below);
    m_tree.remove(nodeAt(row));
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + below + 1);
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
        const int node = nodeAt(row);
        lines->push_back({m_tree.nameStartOf(node), static_cast<std::uint32_t>(m_tree.nameBytesOf(node).size()),
                          isOpen(row)});
    }
    // The names are shared with the tree until it changes them.
    return {static_cast<qsizetype>(lines->size()), [names = m_tree.names(), lines](qsizetype row) {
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
    std::vector<bool> nodeMatches(static_cast<size_t>(m_tree.nodeLimit()));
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
    const int node = nodeAt(index.row());
    const bool folder = m_tree.isFolder(node);
    const bool root = m_tree.parentOf(node) < 0;
    if (role == Qt::DisplayRole) {
        switch (column) {
        case resultColumns::Name:
            return node == m_beingRead ? m_tree.nameOf(node) + QStringLiteral(" (...)") : m_tree.nameOf(node);
        case resultColumns::Extension:
            // Only files listed in a folder show a size.
            return folder || root ? QString() : kiloText(m_tree.sizeOf(node));
        case resultColumns::FileCount:
            return countColumnText(m_tree, node);
        default:
            return {};
        }
    }
    if (role == Qt::AccessibleDescriptionRole && column == 0)
        return accessibleDescription(index.row());
    // A plain file given as the root gets no picture.
    if (role == Qt::DecorationRole && column == 0 && (folder || !root)) {
        const QPixmap &icon = folder ? m_folderIcon : m_documentIcon;
        if (!icon.isNull())
            return icon;
    }
    return {};
}

QString DirTreeModel::accessibleDescription(int row) const
{
    // A flat list drawn as a tree: the depth and the open state that a
    // tree view would tell are told here.
    const QString depth = QStringLiteral("レベル %1").arg(depthOf(row) + 1);
    if (!canOpen(row))
        return depth;
    return depth + (isOpen(row) ? QStringLiteral("、展開") : QStringLiteral("、折りたたみ"));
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
