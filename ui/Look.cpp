/*
 * Helpers that give widgets their font, place and text colour and a tree view its column widths.
 * label() draws on font(), place() and setTextColour() to build a finished label in one call.
 */
#include "ui/Look.h"

#include "ui/ColumnWidths.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

namespace look {

QFont font(int points, bool bold)
{
    QFont f = QApplication::font();
    // The size is set in pixels, despite the parameter's name.
    f.setPixelSize(points);
    f.setBold(bold);
    return f;
}

// Takes `rect` in root's coordinates and shifts it into the parent's: with a parent at (10, 20) in
// root, (30, 50) becomes (20, 30). Root must be an ancestor of the parent, as mapTo requires.
void place(QWidget *control, QWidget *root, const QRect &rect)
{
    QWidget *parent = control->parentWidget();
    const QPoint offset = (parent && parent != root) ? parent->mapTo(root, QPoint(0, 0)) : QPoint();
    control->setGeometry(rect.translated(-offset));
}

QLabel *label(QWidget *parent, QWidget *root, const QRect &rect, const QString &text, int points,
              bool bold, Qt::Alignment alignment, const QColor &colour)
{
    auto *l = new QLabel(text, parent);
    place(l, root, rect);
    l->setFont(font(points, bold));
    l->setAlignment(alignment | Qt::AlignVCenter);
    setTextColour(l, colour);
    return l;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette p = widget->palette();
    // The Disabled group keeps its own colour, so a disabled control still looks disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, colour);
        p.setColor(group, QPalette::ButtonText, colour);
    }
    widget->setPalette(p);
}

QColor textColour(const QWidget *widget)
{
    return widget->palette().color(QPalette::Active, QPalette::WindowText);
}

void setColumnWidths(QTreeView *view, const QString &spec, bool userResizable)
{
    QHeaderView *header = view->header();
    const auto widths = parseColumnWidths(spec);
    for (int i = 0; i < header->count() && i < static_cast<int>(widths.size()); ++i) {
        const auto &w = widths[i];
        // A width of 0 hides the column, no value stretches it, and a positive one sets its
        // pixels. Columns beyond the list stay as they were.
        header->setSectionHidden(i, w && *w == 0);
        if (!w) {
            header->setSectionResizeMode(i, QHeaderView::Stretch);
        } else if (*w > 0) {
            header->setSectionResizeMode(i, userResizable ? QHeaderView::Interactive : QHeaderView::Fixed);
            header->resizeSection(i, *w);
        }
    }
}

} // namespace look
