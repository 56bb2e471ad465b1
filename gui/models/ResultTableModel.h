#pragma once

#include "core/result/ExportText.h"

#include <QAbstractTableModel>

#include <functional>

class RunEngine;

// The rows of a run's result table, one for each entry the run keeps, in
// the order it took them, with their names as they are now.
class ResultTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ResultTableModel(QObject *parent = nullptr);

    // Shows `run`'s result table, which the run owns and keeps until the
    // model shows something else; nullptr shows nothing.
    void showResults(const RunEngine *run);
    // Rows first to last changed their names.
    void resultsChanged(int first, int last);
    // The rows as they are now, to be read on any thread.
    ShownRows shownRowsNow() const;
    // The first row whose name `matches`, or -1.
    int firstRowWhoseName(const std::function<bool(QStringView name)> &matches) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const RunEngine *m_run = nullptr;
};
