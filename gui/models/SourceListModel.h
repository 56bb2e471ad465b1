#pragma once

#include "core/job/DatesTaken.h"
#include "core/job/SourceRow.h"
#include "core/run/RowsInRun.h"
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

    // The rows the user chose (the list's selection), which follow the rows
    // into a new order; none after a new listing.
    void setChosen(int first, int last, bool chosen);
    bool isChosen(int row) const { return !m_chosen.empty() && m_chosen[static_cast<size_t>(row)]; }
    const std::vector<char> &chosenMarks() const { return m_chosen; }
    // Whether a run takes only the rows chosen; the others show grey.
    void setChosenOnly(bool on);
    bool isChosenOnly() const { return m_chosenOnly; }
    // The rows a run would take now, in the rows' present order, and how
    // many it would leave out.
    RowsInRun rowsInRun() const;
    int leftOutCount() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void sortingChanged(bool sorting);
    // The rows a run would take changed: other rows chosen, or the run
    // limited to them or not.
    void rowsInRunChanged();
    // The rows are in their new order; `before` holds the row number each
    // row had before.
    void sorted(const std::vector<int> &before);

private:
    struct SortedRows;
    // Puts the rows of a finished sort in place.
    void takeSorted();
    // Waits for a sort under way and forgets it.
    void dropSorting();
    // The deletion and choice marks follow the rows into their new order:
    // row i is the one that was row before[i].
    void reorderMarks(const std::vector<int> &before);
    // The text of the rows changed colour.
    void repaintRows();
    void putDatesTaken();

    std::shared_ptr<Rows> m_rows;
    // By row, whether its entry was deleted by a run; empty while none was.
    std::vector<char> m_deleted;
    // By row, whether the user chose it; empty while none was.
    std::vector<char> m_chosen;
    bool m_chosenOnly = false;
    // Dates taken that wait for a sort, and where each row listed is now
    // (by SourceRow::listedAt); made when dates come, empty once the rows
    // are replaced or reordered.
    std::vector<DateTaken> m_waitingDates;
    std::vector<std::uint32_t> m_placeOfListed;
    // The sort under way, none between sorts; it is made aside.
    std::shared_ptr<SortedRows> m_sortedRows;
    WorkAside m_sorter;
};
