/*
 * Builds the controls of a window or dialog and gives its lists their common set-up. The popup,
 * check box and text field start from the control template, which places them and sets font and
 * focus, and then add their own content. The separator and group box call look::place themselves,
 * while a dialog button takes its rectangle as it stands, relative to the dialog.
 */
#include "gui/widgets/Controls.h"

#include "gui/widgets/CharacterLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QAbstractItemView>
#include <QHeaderView>

namespace controls {

QComboBox *popup(QWidget *parent, QWidget *root, const QRect &rect, const QStringList &items, bool enabled)
{
    auto *p = control<QComboBox>(parent, root, rect);
    p->addItems(items);
    p->setEnabled(enabled);
    return p;
}

QCheckBox *checkBox(QWidget *parent, QWidget *root, const QRect &rect, const QString &caption)
{
    auto *c = control<QCheckBox>(parent, root, rect, 12, true);
    c->setText(caption);
    return c;
}

QLineEdit *field(QWidget *parent, QWidget *root, const QRect &rect, const QString &text, bool enabled,
                 qsizetype maxCharacters)
{
    auto *f = control<QLineEdit>(parent, root, rect);
    f->setText(text);
    f->setEnabled(enabled);
    // Has to follow control, which sets TabFocus; a text field must also take the focus from a
    // click.
    f->setFocusPolicy(Qt::StrongFocus);
    if (maxCharacters > 0)
        f->setValidator(new CharacterLimit(maxCharacters, f));
    return f;
}

QFrame *separator(QWidget *parent, QWidget *root, const QRect &rect)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The rectangle counts from root: with the parent at (100, 40), one at (120, 50) lands at (20,
    // 10) inside it.
    look::place(line, root, rect);
    return line;
}

QGroupBox *group(QWidget *parent, QWidget *root, const QRect &rect)
{
    auto *g = new QGroupBox(parent);
    look::place(g, root, rect);
    g->setFont(look::font(10));
    return g;
}

QPushButton *dialogButton(QWidget *dialog, const QString &caption, const QRect &rect)
{
    auto *button = new QPushButton(caption, dialog);
    button->setGeometry(rect);
    button->setFont(look::font(12));
    // A push button in a QDialog is auto-default unless told otherwise, and Return would then
    // press it.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void setTabOrder(const QList<QWidget *> &stops)
{
    // Links neighbours from the front: a, b, c gives a-b, then b-c. An empty or single-entry list
    // links nothing.
    for (qsizetype i = 0; i + 1 < stops.size(); ++i)
        QWidget::setTabOrder(stops[i], stops[i + 1]);
}

void setUpList(QAbstractItemView *list, QHeaderView *header, const ColumnWidths &widths, bool userResizable)
{
    list->setFont(look::font(12));
    header->setFont(look::font(12));
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setFocusPolicy(Qt::StrongFocus);
    // Works through the header's existing sections, so the list needs its model before this call.
    look::setColumnWidths(list, header, widths, userResizable);
}

} // namespace controls
