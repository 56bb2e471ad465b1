#pragma once

#include <QVariant>

// The result list's columns, the same while it shows a run's table and
// once it shows the folder's tree.
namespace resultColumns {

// A column's text alignment: counts to the right, the rest to the left.
Qt::Alignment alignment(int column);
// The headings, as a model's headerData gives them.
QVariant headerData(int section, Qt::Orientation orientation, int role);

} // namespace resultColumns
