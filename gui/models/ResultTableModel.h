#pragma once

#include "core/job/SourceRow.h"
#include "core/result/ExportText.h"

#include <QAbstractTableModel>

#include <functional>
#include <memory>
#include <vector>

class RunResults;

// The rows of a run's result table, one for each entry the run keeps, in
// the order it took them, with their names as they are now. It holds the
// table and the source rows the table's rows came from for as long as it
// shows them, and reads the table, which the run changes meanwhile, through
// the table's own Reading.
class ResultTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ResultTableModel(QObject *parent = nullptr);
    ~ResultTableModel() override;

    // Shows `results`, whose rows came from `sources`; nullptr shows
    // nothing. What it showed before is let go aside.
    void showResults(std::shared_ptr<const RunResults> results,
                     std::shared_ptr<const std::vector<SourceRow>> sources);
    void clear() { showResults(nullptr, nullptr); }
    // Rows first to last changed their names.
    void resultsChanged(int first, int last);
    // The rows as they are now, to be read on any thread.
    ShownRows shownRowsNow() const;
    // Type-to-select: the first row from the top whose name `matches`, or -1.
    int firstRowWhoseName(const std::function<bool(QStringView name)> &matches) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void letGo();

    std::shared_ptr<const RunResults> m_results;
    std::shared_ptr<const std::vector<SourceRow>> m_sources;
};
