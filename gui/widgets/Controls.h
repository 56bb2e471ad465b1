#pragma once

// The main window's controls, made as its layout tables give them: placed
// by their rectangle in the window's content area and in its fonts. Tab
// reaches every one of them; a click gives the focus only to what takes
// text, so the mouse leaves the window looking as it always did.

#include "gui/widgets/Look.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QAbstractItemView;
class QHeaderView;
class QWidget;

namespace controls {

QComboBox *popup(QWidget *parent, QWidget *root, const QRect &rect, const QStringList &items, bool enabled);
QCheckBox *checkBox(QWidget *parent, QWidget *root, const QRect &rect, const QString &caption);
// A text field; `maxCharacters` (when above 0) counts characters as the
// user sees them.
QLineEdit *field(QWidget *parent, QWidget *root, const QRect &rect, const QString &text, bool enabled,
                 qsizetype maxCharacters = 0);
QFrame *separator(QWidget *parent, QWidget *root, const QRect &rect);
QGroupBox *group(QWidget *parent, QWidget *root, const QRect &rect);
// A dialog's button: neither Return nor Escape presses it, only a click.
QPushButton *dialogButton(QWidget *dialog, const QString &caption, const QRect &rect);

// Tab visits `stops` in this order.
void setTabOrder(const QList<QWidget *> &stops);

// A list of the window: its font, one selected row, no horizontal scroll
// bar, headings that neither move nor sort, its columns as wide as
// `widths` says, and the focus from a click or from Tab.
void setUpList(QAbstractItemView *list, QHeaderView *header, const ColumnWidths &widths, bool userResizable);

// Any other control of that kind, placed and in the window's font.
template <typename Control>
Control *control(QWidget *parent, QWidget *root, const QRect &rect, int points = 12, bool bold = false)
{
    auto *c = new Control(parent);
    look::place(c, root, rect);
    c->setFont(look::font(points, bold));
    c->setFocusPolicy(Qt::TabFocus);
    return c;
}

} // namespace controls
