#pragma once

#include "gui/models/ColumnWidth.h"

#include <QString>
#include <QStringView>
#include <QVariant>

struct SourceRow;

// The result list's columns, the same while it shows a run's table and
// once it shows the folder's tree.
namespace resultColumns {

enum Column { Name, Extension, SizeKey, Created, OldName, FileCount, Count };

// The text of `column` for a row of a run's table: the entry, listed as
// `source`, is called `name` now. The file count is the tree's alone.
QString runText(int column, QStringView name, const SourceRow &source);
// A column's text alignment: counts to the right, the rest to the left.
Qt::Alignment alignment(int column);
// The headings, as a model's headerData gives them.
QVariant headerData(int section, Qt::Orientation orientation, int role);
// As the list shows them: the name in the room the file count leaves.
const ColumnWidths &widths();

} // namespace resultColumns
