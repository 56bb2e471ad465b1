/*
 * Supplies the column texts, headings, alignments and widths that both models of the result list
 * share, all indexed by the Column enum.
 */
#include "gui/models/ResultColumns.h"

#include "core/job/SourceRow.h"
#include "gui/models/SourceColumns.h"

namespace {

// In the order of Column, as are the widths below: a column moved in the enum must move in both.
const QString headings[resultColumns::Count] = {
    QStringLiteral("新ファイル名"), QStringLiteral("拡張子"),     QStringLiteral("ファイルサイズ"),
    QStringLiteral("作成日"),       QStringLiteral("旧ファイル名"), QStringLiteral("ファイル数"),
};

} // namespace

namespace resultColumns {

QString runText(int column, QStringView name, const SourceRow &source)
{
    switch (column) {
    case Name:
        return name.toString();
    case Extension:
        return source.extension();
    case SizeKey:
        return sourceColumns::text(source, sourceColumns::SizeKey);
    case Created:
        return source.createdText();
    case OldName:
        return source.name;
    case FileCount:
        break;
    }
    return {};
}

Qt::Alignment alignment(int column)
{
    return Qt::AlignVCenter | (column == FileCount ? Qt::AlignRight : Qt::AlignLeft);
}

QVariant headerData(int section, Qt::Orientation orientation, int role)
{
    // Checked before the section is used as an index into headings.
    if (orientation != Qt::Horizontal || section < 0 || section >= Count)
        return {};
    if (role == Qt::DisplayRole)
        return headings[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment(section));
    return {};
}

const ColumnWidths &widths()
{
    // Only the name and the file count are shown: in a list 500 pixels wide, the count takes 100
    // and leaves 400 for the name.
    static const ColumnWidths shown = {ColumnWidth::rest(),   ColumnWidth::hidden(), ColumnWidth::hidden(),
                                       ColumnWidth::hidden(), ColumnWidth::hidden(), ColumnWidth::of(100)};
    return shown;
}

} // namespace resultColumns
