#include "gui/models/SourceListModel.h"

#include <QColor>
#include <QSize>

#include <algorithm>
#include <numeric>

namespace {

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

namespace {

// Row numbers in the stable order of their keys: rows with equal keys keep
// their order. Row numbers move faster than rows.
template <typename Key>
std::vector<int> stableOrder(const std::vector<Key> &keys, bool descending)
{
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys, descending](int a, int b) {
        return descending ? keys[size_t(b)] < keys[size_t(a)] : keys[size_t(a)] < keys[size_t(b)];
    });
    return order;
}

} // namespace

std::vector<int> SourceListModel::sortedOrder(int column, bool descending) const
{
    if (column == SourceRow::Created) {
        std::vector<std::int64_t> days;
        days.reserve(m_rows.size());
        for (const SourceRow &row : m_rows)
            days.push_back(row.createdDay);
        return stableOrder(days, descending);
    }
    // Each key folded once, not once per comparison.
    std::vector<QString> keys;
    keys.reserve(m_rows.size());
    for (const SourceRow &row : m_rows)
        keys.push_back(row[column].toCaseFolded());
    return stableOrder(keys, descending);
}

void SourceListModel::sortBy(int column, bool descending)
{
    if (column < 0 || column >= SourceRow::ColumnCount)
        return;
    std::vector<int> order = sortedOrder(column, descending);
    // Rows put in their places by following the permutation's cycles, so
    // no second table is ever held.
    beginResetModel();
    for (size_t start = 0; start < order.size(); ++start) {
        if (order[start] < 0 || size_t(order[start]) == start)
            continue;
        SourceRow held = std::move(m_rows[start]);
        size_t at = start;
        while (size_t(order[at]) != start) {
            const size_t from = size_t(order[at]);
            m_rows[at] = std::move(m_rows[from]);
            order[at] = -1;
            at = from;
        }
        m_rows[at] = std::move(held);
        order[at] = -1;
    }
    endResetModel();
}

void SourceListModel::markDeleted(const std::vector<int> &rows)
{
    if (rows.empty())
        return;
    for (int i : rows)
        m_rows[static_cast<size_t>(i)][SourceRow::DeleteMark] = QStringLiteral("0");
    const auto [first, last] = std::minmax_element(rows.begin(), rows.end());
    emit dataChanged(index(*first, 0), index(*last, SourceRow::ColumnCount - 1));
}

int SourceListModel::rowCount(const QModelIndex &parent) const
{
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
