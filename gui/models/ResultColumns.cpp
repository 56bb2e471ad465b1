#include "gui/models/ResultColumns.h"

#include "core/run/ResultRow.h"

namespace {

const QString headings[ResultRow::ColumnCount] = {
    QStringLiteral("新ファイル名"), QStringLiteral("拡張子"),     QStringLiteral("ファイルサイズ"),
    QStringLiteral("作成日"),       QStringLiteral("旧ファイル名"), QStringLiteral("ファイル数"),
};

} // namespace

namespace resultColumns {

Qt::Alignment alignment(int column)
{
    return Qt::AlignVCenter | (column == ResultRow::FileCount ? Qt::AlignRight : Qt::AlignLeft);
}

QVariant headerData(int section, Qt::Orientation orientation, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ResultRow::ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return headings[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment(section));
    return {};
}

} // namespace resultColumns
