#include "gui/models/SourceListModel.h"

#include "core/job/ListOrder.h"
#include "core/platform/FreeInBackground.h"

#include <QColor>
#include <QSize>
#include <QThread>

#include <algorithm>
#include <utility>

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

namespace {

// Up to this many rows a sort is done at once, within a few milliseconds;
// a million rows take about half a second, on a worker.
constexpr size_t sortedAtOnce = 200000;

} // namespace

struct SourceListModel::SortedRows
{
    std::vector<int> before;
    std::vector<SourceRow> rows;
};

SourceListModel::SourceListModel(QObject *parent) : QAbstractTableModel(parent) {}

SourceListModel::~SourceListModel()
{
    // Nobody is told any more: the window is going.
    if (m_sorter) {
        m_sorter->wait();
        delete m_sorter;
    }
}

void SourceListModel::setRows(std::vector<SourceRow> rows)
{
    dropSorting();
    beginResetModel();
    freeInBackground(std::exchange(m_rows, std::move(rows)));
    endResetModel();
}

void SourceListModel::clear()
{
    setRows({});
}

void SourceListModel::sortBy(SortKey key, bool descending)
{
    finishSorting();
    if (m_rows.size() > sortedAtOnce) {
        auto job = std::make_shared<SortedRows>();
        m_sortedRows = job;
        // Copies of the rows in their new order: the list still shows them.
        m_sorter = QThread::create([this, job, key, descending] {
            job->before = sortedOrder(m_rows, key, descending);
            job->rows.reserve(m_rows.size());
            for (int i : job->before)
                job->rows.push_back(m_rows[static_cast<size_t>(i)]);
        });
        connect(m_sorter, &QThread::finished, this, [this, job] {
            if (m_sortedRows == job)
                takeSorted();
        });
        m_sorter->start();
        emit sortingChanged(true);
        return;
    }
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
    emit sorted(order);
}

void SourceListModel::finishSorting()
{
    if (m_sorter)
        takeSorted();
}

void SourceListModel::takeSorted()
{
    m_sorter->wait();
    m_sorter->deleteLater();
    m_sorter = nullptr;
    const std::shared_ptr<SortedRows> job = std::exchange(m_sortedRows, nullptr);
    beginResetModel();
    m_rows.swap(job->rows);
    endResetModel();
    freeInBackground(std::move(job->rows));
    emit sortingChanged(false);
    emit sorted(job->before);
}

void SourceListModel::dropSorting()
{
    if (!m_sorter)
        return;
    m_sorter->wait();
    m_sorter->deleteLater();
    m_sorter = nullptr;
    m_sortedRows.reset();
    emit sortingChanged(false);
}

void SourceListModel::markDeleted(const std::vector<int> &rows)
{
    finishSorting();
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
