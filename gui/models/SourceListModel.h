#pragma once

#include "core/job/DatesTaken.h"
#include "core/job/SourceRow.h"
#include "core/platform/WorkAside.h"

#include <QAbstractTableModel>

#include <memory>
#include <vector>



// The rows of the source list, held in one vector: striped rows, red text
// for rows whose entries were deleted, columns 1, 3 and 5 right-aligned.
// The rows never change once listed, only their order and the dates their
// photos were taken, which come later: a thread can read them while the
// list goes on (see sharedRows).
class SourceListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using Rows = std::vector<SourceRow>;

    explicit SourceListModel(QObject *parent = nullptr);
    ~SourceListModel() override;

    // Replacing the rows drops a sort still under way.
    void setRows(std::vector<SourceRow> rows);
    void clear();
    // A stable sort by names or extensions ignoring case, by sizes or by
    // creation dates: rows with equal keys keep their order. A large table
    // is sorted on a worker thread: the list keeps its rows as they are
    // until the sorted rows take their place at once, and announces both.
    void sortBy(SortKey key, bool descending);
    bool isSorting() const { return m_sortedRows != nullptr; }
    // Waits for a sort under way and puts its rows in place: for whoever
    // is about to hold on to the rows.
    void finishSorting();
    const SourceRow &row(int i) const { return (*m_rows)[static_cast<size_t>(i)]; }
    const Rows &rows() const { return *m_rows; }
    // The rows as they are now, for whoever reads them for a while: a
    // thread, or a run. They stay as they are however the list changes (a
    // sort puts its rows in a table of its own), but for the creation
    // dates of photos, which whoever reads dates waits for (see
    // takeDatesTaken). A million rows are shared, not copied.
    std::shared_ptr<const Rows> sharedRows() const { return m_rows; }
    // Gives rows the dates their photos were taken. While a sort copies
    // the rows aside, the dates wait for it to end.
    void takeDatesTaken(const std::vector<DateTaken> &dates);
    // Marks rows whose entries were deleted: their text turns red.
    void markDeleted(const std::vector<int> &rows);
    bool isMarkedDeleted(int row) const
    {
        return !m_deleted.empty() && m_deleted[static_cast<size_t>(row)];
    }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void sortingChanged(bool sorting);
    // The rows are in their new order; `before` holds the row number each
    // row had before.
    void sorted(const std::vector<int> &before);

private:
    struct SortedRows;
    // Puts the rows of a finished sort in place.
    void takeSorted();
    // Waits for a sort under way and forgets it.
    void dropSorting();
    // The deletion marks follow the rows into their new order: row i is
    // the one that was row before[i].
    void reorderMarks(const std::vector<int> &before);
    void putDatesTaken();

    std::shared_ptr<Rows> m_rows;
    // By row, whether its entry was deleted by a run; empty while none was.
    std::vector<char> m_deleted;
    // Dates taken that wait for a sort, and where each row listed is now
    // (by SourceRow::listedAt); made when dates come, empty once the rows
    // are replaced or reordered.
    std::vector<DateTaken> m_waitingDates;
    std::vector<std::uint32_t> m_placeOfListed;
    // The sort under way, none between sorts; it is made aside.
    std::shared_ptr<SortedRows> m_sortedRows;
    WorkAside m_sorter;
};
