#pragma once

#include "core/job/SourceRow.h"

#include <QAbstractTableModel>

#include <vector>

// The rows of the source list, held in one vector: striped rows, red text
// for rows marked for deletion, columns 1, 3 and 5 right-aligned.
class SourceListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit SourceListModel(QObject *parent = nullptr);

    void setRows(std::vector<SourceRow> rows);
    void clear();
    // A stable sort by names or extensions ignoring case, by sizes or by
    // creation dates: rows with equal keys keep their order. Returns the
    // row number each row had before.
    std::vector<int> sortBy(SortKey key, bool descending);
    const SourceRow &row(int i) const { return m_rows[static_cast<size_t>(i)]; }
    const std::vector<SourceRow> &rows() const { return m_rows; }
    // Marks rows whose entries were deleted: their text turns red.
    void markDeleted(const std::vector<int> &rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::vector<SourceRow> m_rows;
};
