/*
 * An item model with six headed columns and no rows: every index is invalid and every cell empty,
 * so a view on it shows its header alone.
 */
#include "views/DirTreeModel.h"

namespace {

constexpr int columns = 6;

const QString headings[columns] = {
    QStringLiteral("新ファイル名"), QStringLiteral("拡張子"),     QStringLiteral("ファイルサイズ"),
    QStringLiteral("作成日"),       QStringLiteral("旧ファイル名"), QStringLiteral("ファイル数"),
};

} // namespace

DirTreeModel::DirTreeModel(QObject *parent) : QAbstractItemModel(parent) {}

void DirTreeModel::clear()
{
    // The reset pair makes attached views drop their indexes and selection; the two calls must
    // stay paired.
    beginResetModel();
    endResetModel();
}

QModelIndex DirTreeModel::index(int, int, const QModelIndex &) const
{
    return {};
}

QModelIndex DirTreeModel::parent(const QModelIndex &) const
{
    return {};
}

int DirTreeModel::rowCount(const QModelIndex &) const
{
    return 0;
}

int DirTreeModel::columnCount(const QModelIndex &) const
{
    return columns;
}

QVariant DirTreeModel::data(const QModelIndex &, int) const
{
    return {};
}

QVariant DirTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Other roles and sections outside 0 to 5 get an empty QVariant, which keeps the array access
    // in range.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns)
        return headings[section];
    return {};
}
