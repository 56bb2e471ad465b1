/*
 * Holds the source rows for a table view and answers its questions about text, alignment, colours
 * and headings. Clearing and sorting go through setRows, whose model reset tells the views to read
 * everything again. Marking a row deleted changes it in place and signals just that row.
 */
#include "job/SourceListModel.h"

#include <QColor>
#include <QSize>

#include <algorithm>

namespace {

// Indexed by SourceRow::Column, so the order must follow that enum; SizeKey and Size share one
// heading.
const QString headings[SourceRow::ColumnCount] = {
    QStringLiteral("ファイル名"), QStringLiteral("拡張子"), QStringLiteral("ファイルサイズ"),
    QStringLiteral("作成日"),     QStringLiteral("削除"),   QStringLiteral("ファイルサイズ"),
};

bool rightAligned(int column)
{
    return column == SourceRow::Extension || column == SourceRow::Created || column == SourceRow::Size;
}

} // namespace

SourceListModel::SourceListModel(QObject *parent) : QAbstractTableModel(parent) {}

void SourceListModel::setRows(std::vector<SourceRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void SourceListModel::clear()
{
    setRows({});
}

void SourceListModel::sortBy(int column, bool descending)
{
    if (column < 0 || column >= SourceRow::ColumnCount)
        return;
    // Fold each key once, not once per comparison.
    std::vector<std::pair<QString, size_t>> keys;
    keys.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        keys.emplace_back(m_rows[i][column].toCaseFolded(), i);
    // Descending swaps the operands instead of negating the result: equal keys must compare false
    // both ways, and the stable sort then keeps their current order in either direction.
    std::stable_sort(keys.begin(), keys.end(), [descending](const auto &a, const auto &b) {
        return descending ? b.first < a.first : a.first < b.first;
    });
    std::vector<SourceRow> sorted;
    sorted.reserve(m_rows.size());
    // Rows are moved out, so m_rows holds emptied rows until setRows replaces it.
    for (const auto &key : keys)
        sorted.push_back(std::move(m_rows[key.second]));
    setRows(std::move(sorted));
}

void SourceListModel::markDeleted(int i)
{
    // Any non-empty mark counts as deleted; data() then draws the whole row in red, hence the
    // signal covers all its columns.
    m_rows[static_cast<size_t>(i)][SourceRow::DeleteMark] = QStringLiteral("0");
    emit dataChanged(index(i, 0), index(i, SourceRow::ColumnCount - 1));
}

int SourceListModel::rowCount(const QModelIndex &parent) const
{
    // A table row has no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SourceListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : SourceRow::ColumnCount;
}

QVariant SourceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const SourceRow &r = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return r[index.column()];
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (rightAligned(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::ForegroundRole:
        return r[SourceRow::DeleteMark].isEmpty() ? QColor(0, 0, 0) : QColor(255, 0, 0);
    case Qt::BackgroundRole:
        // Stripes go by position, not by row content, so they still alternate after a sort.
        return index.row() % 2 == 0 ? QColor(255, 255, 255) : QColor(240, 240, 240);
    case Qt::SizeHintRole:
        return QSize(0, 18);
    default:
        return {};
    }
}

QVariant SourceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= SourceRow::ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return headings[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (rightAligned(section) ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

Qt::ItemFlags SourceListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}
