/*
 * Holds the source list's rows in a shared table and serves them to the views, together with marks
 * for deleted and chosen rows that are kept by row number. Small tables are sorted on the spot;
 * larger ones are copied in sorted order by a worker, and takeSorted swaps the copy in. Each
 * reordering must move the marks too and forget the index of listed places. Dates that arrive
 * during a background sort are queued and written once the new table is in. Replacing the rows
 * drops a pending sort and resets all of this.
 */
#include "gui/models/SourceListModel.h"

#include "core/job/ListOrder.h"
#include "core/platform/FreeInBackground.h"
#include "gui/models/SourceColumns.h"
#include "gui/widgets/Look.h"

#include <QColor>
#include <QSize>

#include <algorithm>
#include <utility>

namespace {

// Indexed by the column enumeration, so the order must match it; SizeKey and Size share one
// heading.
const QString headings[sourceColumns::Count] = {
    QStringLiteral("ファイル名"), QStringLiteral("拡張子"), QStringLiteral("ファイルサイズ"),
    QStringLiteral("作成日"),     QStringLiteral("削除"),   QStringLiteral("ファイルサイズ"),
};

bool rightAligned(int column)
{
    return column == sourceColumns::Extension || column == sourceColumns::Created || column == sourceColumns::Size;
}

} // namespace

namespace {

// Up to this many rows a sort is done at once, within a few milliseconds;
// a million rows take about half a second, on a worker.
constexpr size_t sortedAtOnce = 200000;

} // namespace

// What the worker hands back. The worker fills it alone, and the model reads it only after waiting
// for m_sorter.
struct SourceListModel::SortedRows
{
    // before[i] is the old row number of the row that is now at i.
    std::vector<int> before;
    std::shared_ptr<Rows> rows;
};

SourceListModel::SourceListModel(QObject *parent) : QAbstractTableModel(parent), m_rows(std::make_shared<Rows>()) {}

// Nobody is told any more: the window is going. m_sorter waits for a sort
// under way.
SourceListModel::~SourceListModel() = default;

void SourceListModel::setRows(Rows rows)
{
    // Must come first: a sort of the old rows, taken later, would put them back over the new ones.
    dropSorting();
    beginResetModel();
    freeInBackground(std::exchange(m_rows, std::make_shared<Rows>(std::move(rows))));
    // The marks go by row number, so they mean nothing for the new rows.
    m_deleted.clear();
    m_chosen.clear();
    m_chosenOnly = false;
    m_waitingDates.clear();
    m_placeOfListed.clear();
    endResetModel();
    emit rowsInRunChanged();
}

void SourceListModel::clear()
{
    setRows({});
}

void SourceListModel::sortBy(SortKey key, bool descending)
{
    // An earlier sort is put in place first, so this one starts from its order and rows with equal
    // keys keep it.
    finishSorting();
    // Exactly 200000 rows are still sorted at once.
    if (m_rows->size() > sortedAtOnce) {
        auto job = std::make_shared<SortedRows>();
        // From here on isSorting() is true, which makes takeDatesTaken hold back its dates.
        m_sortedRows = job;
        // Copies of the rows in their new order: the list still shows them.
        m_sorter.start(
            [rows = sharedRows(), job, key, descending]() mutable {
                job->before = sortedOrder(*rows, key, descending);
                job->rows = std::make_shared<Rows>();
                job->rows->reserve(rows->size());
                for (int i : job->before)
                    job->rows->push_back((*rows)[static_cast<size_t>(i)]);
                // Lets go of the old table as soon as the copy is made, instead of holding it for
                // as long as this function object lives.
                rows.reset();
            },
            this,
            [this, job] {
                // finishSorting may have taken this job already, or setRows dropped it;
                // m_sortedRows then no longer points to it and there is nothing left to do.
                if (m_sortedRows == job)
                    takeSorted();
            });
        emit sortingChanged(true);
        return;
    }
    const std::vector<int> order = sortedOrder(*m_rows, key, descending);
    beginResetModel();
    // A count above 1 means that someone holds the table through sharedRows(), and moving rows
    // within it would change it under that reader.
    if (m_rows.use_count() > 1) {
        // Someone still reads the rows as they are: the list takes a copy.
        auto copy = std::make_shared<Rows>();
        copy->reserve(m_rows->size());
        for (int i : order)
            copy->push_back((*m_rows)[static_cast<size_t>(i)]);
        freeInBackground(std::exchange(m_rows, std::move(copy)));
    } else {
        // Rows put in their places by following the permutation's cycles,
        // so no second table is ever held.
        Rows &rows = *m_rows;
        // Marks the positions already filled, so that each cycle is followed once.
        std::vector<char> placed(order.size(), 0);
        for (size_t start = 0; start < order.size(); ++start) {
            if (placed[start])
                continue;
            // The first row of a cycle is set aside to make a gap, and each step fills the gap
            // from the row that belongs there. With order {2, 0, 1}, row 0 is held, row 2 moves to
            // 0, row 1 moves to 2, and the held row ends at 1.
            SourceRow held = std::move(rows[start]);
            size_t at = start;
            while (size_t(order[at]) != start) {
                const size_t from = size_t(order[at]);
                rows[at] = std::move(rows[from]);
                placed[at] = 1;
                at = from;
            }
            rows[at] = std::move(held);
            placed[at] = 1;
        }
    }
    reorderMarks(order);
    endResetModel();
    emit sorted(order);
}

void SourceListModel::takeDatesTaken(const std::vector<DateTaken> &dates)
{
    // Dates pass through the queue even when no sort is running, so those that came earlier are
    // written first.
    m_waitingDates.insert(m_waitingDates.end(), dates.begin(), dates.end());
    // While a sort runs, the worker is reading these rows, and a date written now could be missing
    // from its copy.
    if (!isSorting())
        putDatesTaken();
}

void SourceListModel::putDatesTaken()
{
    if (m_waitingDates.empty())
        return;
    // The leading :: picks the free function; this method hides it by having the same name.
    const RowSpan changed = ::putDatesTaken(*m_rows, m_waitingDates, m_placeOfListed);
    m_waitingDates.clear();
    if (!changed.isEmpty())
        emit dataChanged(index(static_cast<int>(changed.first), sourceColumns::Created),
                         index(static_cast<int>(changed.last), sourceColumns::Created));
}

void SourceListModel::reorderMarks(const std::vector<int> &before)
{
    // It maps listed rows to their positions, which have just changed.
    m_placeOfListed.clear();
    for (std::vector<char> *marks : {&m_deleted, &m_chosen}) {
        // Empty means that no row is marked, so there is nothing to move.
        if (marks->empty())
            continue;
        // With before {2, 0, 1}, the marks {1, 0, 0} become {0, 1, 0}: the marked row 0 is now row
        // 1.
        std::vector<char> reordered(before.size());
        for (size_t i = 0; i < before.size(); ++i)
            reordered[i] = (*marks)[static_cast<size_t>(before[i])];
        marks->swap(reordered);
    }
}

void SourceListModel::setChosen(int first, int last, bool chosen)
{
    // An empty range changes nothing, and neither does clearing marks when none were ever set.
    if (first > last || (!chosen && m_chosen.empty()))
        return;
    // Makes the first marks, one per row; where marks exist already, they are kept.
    m_chosen.resize(m_rows->size(), 0);
    // Both ends are included: rows 2 to 4 fill the marks from 2 up to, but not including, 5.
    std::fill(m_chosen.begin() + first, m_chosen.begin() + last + 1, chosen ? 1 : 0);
    // The choice affects the text colour only while the run is limited to the chosen rows.
    if (m_chosenOnly)
        emit dataChanged(index(first, 0), index(last, sourceColumns::Count - 1), {Qt::ForegroundRole});
    emit rowsInRunChanged();
}

void SourceListModel::setChosenOnly(bool on)
{
    if (on == m_chosenOnly)
        return;
    m_chosenOnly = on;
    repaintRows();
    emit rowsInRunChanged();
}

void SourceListModel::repaintRows()
{
    // An empty list has no last row to name in the signal.
    if (!m_rows->empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, sourceColumns::Count - 1), {Qt::ForegroundRole});
}

int SourceListModel::leftOutCount() const
{
    if (!m_chosenOnly)
        return 0;
    // With 10 rows and 3 marked, 7 are left out; with no marks at all, every row is.
    return rowCount() - static_cast<int>(std::count(m_chosen.cbegin(), m_chosen.cend(), 1));
}

RowsInRun SourceListModel::rowsInRun() const
{
    if (!m_chosenOnly)
        return RowsInRun();
    std::vector<char> marks = m_chosen;
    // m_chosen is empty until something is chosen, while the run needs one mark per row; the
    // missing ones become 0.
    marks.resize(m_rows->size(), 0);
    return RowsInRun(std::move(marks));
}

void SourceListModel::finishSorting()
{
    if (m_sortedRows)
        takeSorted();
}

void SourceListModel::takeSorted()
{
    // Called through finishSorting, the worker may still be busy; its results may be read only
    // after this wait.
    m_sorter.wait();
    // Cleared before any signal goes out, so isSorting() is already false for the receivers and
    // the worker's own completion call finds nothing to take.
    const std::shared_ptr<SortedRows> job = std::exchange(m_sortedRows, nullptr);
    beginResetModel();
    freeInBackground(std::exchange(m_rows, std::move(job->rows)));
    reorderMarks(job->before);
    endResetModel();
    // Comes after the swap, so the waiting dates land in the new table and not in the one being
    // freed.
    putDatesTaken();
    emit sortingChanged(false);
    emit sorted(job->before);
}

void SourceListModel::dropSorting()
{
    if (!m_sortedRows)
        return;
    m_sorter.cancel();
    m_sorter.wait();
    // The dropped job's completion call no longer matches m_sortedRows and does nothing.
    m_sortedRows.reset();
    emit sortingChanged(false);
}

void SourceListModel::markDeleted(const std::vector<int> &rows)
{
    finishSorting();
    if (rows.empty())
        return;
    m_deleted.resize(m_rows->size(), 0);
    for (int i : rows)
        m_deleted[static_cast<size_t>(i)] = 1;
    // One signal covers the span: for rows 7 and 3 it reports 3 to 7, including the unmarked rows
    // between.
    const auto [first, last] = std::minmax_element(rows.begin(), rows.end());
    emit dataChanged(index(*first, 0), index(*last, sourceColumns::Count - 1));
}

int SourceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows->size());
}

int SourceListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : sourceColumns::Count;
}

QVariant SourceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const SourceRow &r = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // The deletion mark is kept by this model and not in the row, so sourceColumns::text
        // cannot supply it.
        if (index.column() == sourceColumns::DeleteMark)
            return isMarkedDeleted(index.row()) ? QStringLiteral("0") : QString();
        return sourceColumns::text(r, index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (rightAligned(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::ForegroundRole:
        // Deleted is tested first, so such a row stays red even when the run leaves it out.
        if (isMarkedDeleted(index.row()))
            return look::red;
        // A row the run leaves out.
        return m_chosenOnly && !isChosen(index.row()) ? look::grey : look::black;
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
    if (orientation != Qt::Horizontal || section < 0 || section >= sourceColumns::Count)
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
