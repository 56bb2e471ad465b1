#pragma once

#include "core/run/RunPlan.h"

#include <QAbstractTableModel>

// The rows of the preview: every entry of a run plan, in run order, with
// its name now, its new name, its folder, what happens to it and, in red,
// why part of it would fail.
class RunPlanModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Name, NewName, Folder, Change, Problem, ColumnCount };

    explicit RunPlanModel(QObject *parent = nullptr);

    void setPlan(RunPlan plan);
    const RunPlan &plan() const { return m_plan; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    RunPlan m_plan;
};
