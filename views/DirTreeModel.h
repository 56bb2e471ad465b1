/*
 * Declares the read-only model behind a tree view, with the overrides QAbstractItemModel demands
 * plus column headings.
 */
#pragma once

#include <QAbstractItemModel>

// The rows of the result list.
class DirTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit DirTreeModel(QObject *parent = nullptr);

    // Resets the model, so indexes held from before the call must not be used after it.
    void clear();

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};
