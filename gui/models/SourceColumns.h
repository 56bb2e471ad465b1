#pragma once

#include "gui/models/ColumnWidth.h"

#include <QString>

struct SourceRow;

// The source list's columns: the name and, beside it, at most one of the
// others. The size key (the size in 12 digits) and the deletion mark are
// never shown: the list's rows carry them as the columns they always were.
namespace sourceColumns {

enum Column { Name, Extension, SizeKey, Created, DeleteMark, Size, Count };

// The text of `column` for `row`, as the list shows it; the deletion mark
// is the list's own, not the row's, and empty here.
QString text(const SourceRow &row, int column);
// The name in the room `beside` leaves, `beside` 100 pixels wide; Name
// shows the name alone.
ColumnWidths widthsWith(Column beside);

} // namespace sourceColumns
