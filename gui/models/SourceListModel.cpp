#include "gui/models/SourceListModel.h"

#include "core/job/ListOrder.h"

#include <QColor>
#include <QSize>

#include <algorithm>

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

std::vector<int> SourceListModel::sortBy(SortKey key, bool descending)
{
    std::vector<int> order = sortedOrder(m_rows, key, descending);
    // Rows put in their places by following the permutation's cycles, so
    // no second table is ever held.
    std::vector<char> placed(order.size(), 0);
    beginResetModel();
    for (size_t start = 0; start < order.size(); ++start) {
        if (placed[start])
            continue;
        SourceRow held = std::move(m_rows[start]);
        size_t at = start;
        while (size_t(order[at]) != start) {
            const size_t from = size_t(order[at]);
            m_rows[at] = std::move(m_rows[from]);
            placed[at] = 1;
            at = from;
        }
        m_rows[at] = std::move(held);
        placed[at] = 1;
    }
    endResetModel();
    return order;
}

void SourceListModel::markDeleted(const std::vector<int> &rows)
{
    if (rows.empty())
        return;
    for (int i : rows)
        m_rows[static_cast<size_t>(i)].deleted = true;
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
        return r.text(index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (rightAligned(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::ForegroundRole:
        return r.deleted ? QColor(255, 0, 0) : QColor(0, 0, 0);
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
