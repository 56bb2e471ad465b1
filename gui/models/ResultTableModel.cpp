#include "gui/models/ResultTableModel.h"

#include "core/run/RunEngine.h"
#include "gui/models/ResultColumns.h"

#include <memory>

ResultTableModel::ResultTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void ResultTableModel::showResults(const RunEngine *run)
{
    beginResetModel();
    m_run = run;
    endResetModel();
}

void ResultTableModel::resultsChanged(int first, int last)
{
    emit dataChanged(index(first, 0), index(last, ResultRow::ColumnCount - 1), {Qt::DisplayRole});
}

ShownRows ResultTableModel::shownRowsNow() const
{
    if (!m_run)
        return {};
    // A copy of the names: the run's own go with its table, which the tree
    // may take the place of while the list is written.
    auto names = std::make_shared<const NameList>(m_run->resultNames());
    return {static_cast<qsizetype>(names->size()),
            [names](qsizetype row) { return ShownRow{(*names)[static_cast<size_t>(row)].toString(), false}; }};
}

int ResultTableModel::firstRowWhoseName(const std::function<bool(QStringView name)> &matches) const
{
    return m_run ? m_run->firstResultWhoseName(matches) : -1;
}

int ResultTableModel::rowCount(const QModelIndex &parent) const
{
    return m_run && !parent.isValid() ? m_run->resultCount() : 0;
}

int ResultTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ResultRow::ColumnCount;
}

QVariant ResultTableModel::data(const QModelIndex &index, int role) const
{
    if (!m_run || !index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(resultColumns::alignment(index.column()));
    if (role == Qt::DisplayRole)
        return m_run->resultText(index.row(), index.column());
    return {};
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return resultColumns::headerData(section, orientation, role);
}
