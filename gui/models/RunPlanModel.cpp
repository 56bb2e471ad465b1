/*
 * Shows a run plan as a flat, read-only table. setPlan swaps the whole plan inside a model reset,
 * and the views then ask for counts, texts and colours straight from the stored plan, so nothing
 * is cached beside it. The column enumeration ties the parts together: it indexes the headings and
 * selects the field that a cell shows.
 */
#include "gui/models/RunPlanModel.h"

#include "core/platform/FreeInBackground.h"
#include "gui/widgets/Look.h"

#include <utility>

namespace {

// Indexed by Column, so the order here must match the enumeration.
const QString headings[RunPlanModel::ColumnCount] = {
    QStringLiteral("現在の名前"), QStringLiteral("新しい名前"), QStringLiteral("移動先フォルダ"),
    QStringLiteral("処理"),       QStringLiteral("問題"),
};

QString textOf(PlannedChange change)
{
    switch (change) {
    case PlannedChange::Renamed:
        return QStringLiteral("名前を変更");
    case PlannedChange::Moved:
        return QStringLiteral("移動");
    case PlannedChange::RenamedAndMoved:
        return QStringLiteral("名前を変更して移動");
    case PlannedChange::Deleted:
        return QStringLiteral("削除（ゴミ箱へ）");
    case PlannedChange::LeftOut:
        return QStringLiteral("対象外");
    case PlannedChange::Unchanged:
        // Leaves the switch for the shared return below, which also serves a value outside the
        // enumeration.
        break;
    }
    return QStringLiteral("変更なし");
}

} // namespace

RunPlanModel::RunPlanModel(QObject *parent) : QAbstractTableModel(parent) {}

void RunPlanModel::setPlan(RunPlan plan)
{
    // The swap must stay between begin and end: views drop their old indexes here and ask for the
    // new row count afterwards.
    beginResetModel();
    // A million entries, and perhaps the last hold on a million listed
    // rows, go on the freeing thread.
    freeInBackground(std::make_shared<RunPlan>(std::exchange(m_plan, std::move(plan))));
    endResetModel();
}

int RunPlanModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no rows beneath them in a table.
    return parent.isValid() ? 0 : static_cast<int>(m_plan.entries.size());
}

int RunPlanModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RunPlanModel::data(const QModelIndex &index, int role) const
{
    // A row number past the end gives an empty value instead of a read outside the entries.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PlannedEntry entry = m_plan.entries[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case Name:
            return entry.name;
        case NewName:
            // A deleted entry has no new name to show, whatever its newName holds.
            return entry.change == PlannedChange::Deleted ? QString() : entry.newName;
        case Folder:
            return entry.folder;
        case Change:
            return textOf(entry.change);
        case Problem:
            return entry.problem;
        default:
            return {};
        }
    case Qt::ForegroundRole:
        // A problem outranks the kind of change: an entry that is left out and has a problem shows
        // dark red, not grey.
        if (!entry.problem.isEmpty())
            return look::darkRed;
        return entry.change == PlannedChange::LeftOut ? look::grey : look::black;
    default:
        return {};
    }
}

QVariant RunPlanModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return headings[section];
    return {};
}

Qt::ItemFlags RunPlanModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}
