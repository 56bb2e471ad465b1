#pragma once

#include "gui/models/ColumnWidth.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QPainter;
class QPalette;
class QAbstractItemView;
class QHeaderView;
class QWidget;

namespace look {

inline const QColor black(0, 0, 0);
inline const QColor grey(150, 150, 150);
inline const QColor red(255, 0, 0);
// Red that reads on white and on light rows (6.4 : 1 on white, where pure
// red reaches 4 : 1), for the windows whose colours the layout leaves open.
inline const QColor darkRed(192, 0, 0);
// The link's colour under the mouse: a dark cyan, 5 : 1 on the light window.
inline const QColor darkCyan(0, 110, 110);

// The system font at a size given in points of a 72 dpi screen, so that a
// 12 pt caption fits the 16-pixel labels of the layout on any screen.
QFont font(int points, bool bold = false);

// Places a control at a rectangle given in the coordinates of `root`, the
// window's content area, also when the control sits in a group box.
void place(QWidget *control, QWidget *root, const QRect &rect);

QLabel *label(QWidget *parent, QWidget *root, const QRect &rect, const QString &text, int points,
              bool bold, Qt::Alignment alignment, const QColor &colour = black);

void setTextColour(QWidget *widget, const QColor &colour);
QColor textColour(const QWidget *widget);

// The light palette Quillet's own windows (the main window, the preview,
// the preferences, the about box, the export dialog) draw their colours
// against, whatever the desktop's theme: the light palette Qt gives a
// desktop without one, with a selection colour that black and white text
// both stand out on. Message boxes, menus and the folder chooser, whose
// colours are all the desktop's, follow the desktop.
QPalette lightPalette();

// The focus frame of a control that paints itself, drawn inside `rect` so
// that it never reaches beyond the control, and, as the style's own, only
// once the keyboard has moved the focus.
void drawFocusFrame(QPainter &painter, const QWidget *widget, const QRect &rect);

// Shows the columns as wide as `widths` says, hiding the hidden ones.
// `userResizable` lets the user drag every visible divider, the one of the
// column that takes the room left too.
void setColumnWidths(QAbstractItemView *view, QHeaderView *header, const ColumnWidths &widths, bool userResizable);

} // namespace look
