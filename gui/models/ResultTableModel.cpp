/*
 * Presents a run's results as a flat table without keeping its own copy of the rows. showResults
 * swaps the shared table and source rows inside a model reset, and data reads the current name
 * through a Reading each time it is asked. Since names change underneath, resultsChanged has to be
 * called for views to learn of it.
 */
#include "gui/models/ResultTableModel.h"

#include "core/platform/FreeInBackground.h"
#include "core/run/RunResults.h"
#include "gui/models/ResultColumns.h"

#include <utility>

ResultTableModel::ResultTableModel(QObject *parent) : QAbstractTableModel(parent) {}

ResultTableModel::~ResultTableModel()
{
    letGo();
}

void ResultTableModel::showResults(std::shared_ptr<const RunResults> results,
                                   std::shared_ptr<const std::vector<SourceRow>> sources)
{
    beginResetModel();
    letGo();
    m_results = std::move(results);
    m_sources = std::move(sources);
    endResetModel();
}

// Leaves both pointers null, so calling it again, or with nothing shown, does nothing.
void ResultTableModel::letGo()
{
    // Whoever lets go of a million rows last frees them: never the window.
    if (m_results)
        freeInBackground(std::exchange(m_results, nullptr));
    if (m_sources)
        freeInBackground(std::exchange(m_sources, nullptr));
}

void ResultTableModel::resultsChanged(int first, int last)
{
    // Both ends are included: first 3 and last 5 refresh three rows, across all columns, for their
    // text only.
    emit dataChanged(index(first, 0), index(last, resultColumns::Count - 1), {Qt::DisplayRole});
}

ShownRows ResultTableModel::shownRowsNow() const
{
    if (!m_results)
        return {};
    // A copy of the names: the run goes on renaming its own.
    auto names = std::make_shared<const NameList>(m_results->names());
    return {static_cast<qsizetype>(names->size()),
            [names](qsizetype row) { return ShownRow{(*names)[static_cast<size_t>(row)].toString(), false}; }};
}

int ResultTableModel::firstRowWhoseName(const std::function<bool(QStringView name)> &matches) const
{
    if (!m_results)
        return -1;
    // One Reading serves the whole search, so `matches` runs while it is held.
    const RunResults::Reading table = m_results->read();
    for (int r = 0; r < table.count(); ++r)
        if (matches(table.name(r)))
            return r;
    return -1;
}

int ResultTableModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent gives 0, as does a model showing nothing.
    return m_results && !parent.isValid() ? m_results->read().count() : 0;
}

int ResultTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : resultColumns::Count;
}

QVariant ResultTableModel::data(const QModelIndex &index, int role) const
{
    if (!m_results || !index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(resultColumns::alignment(index.column()));
    if (role != Qt::DisplayRole)
        return {};
    // A table row need not have the same number as its source row: source() gives the index into
    // m_sources. The two pointers must therefore come from the same run, and sources must not be
    // null when results is set.
    const RunResults::Reading table = m_results->read();
    return resultColumns::runText(index.column(), table.name(index.row()),
                                  (*m_sources)[static_cast<size_t>(table.source(index.row()))]);
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return resultColumns::headerData(section, orientation, role);
}
