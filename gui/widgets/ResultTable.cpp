#include "gui/widgets/ResultTable.h"

#include "gui/models/ResultTableModel.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// Draws the name column's cells set in by `indent` pixels, where a tree
// view draws the branches of its top-level rows; the row's own background
// fills that space, as it does in the tree.
class IndentedNames : public QStyledItemDelegate
{
public:
    IndentedNames(int indent, QObject *parent) : QStyledItemDelegate(parent), m_indent(indent) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell(option);
        if (index.column() == 0)
            cell.rect.setLeft(cell.rect.left() + m_indent);
        QStyledItemDelegate::paint(painter, cell, index);
    }

private:
    int m_indent;
};

} // namespace

ResultTable::ResultTable(QWidget *parent) : FlatList(parent), m_rows(new ResultTableModel(this))
{
    setModel(m_rows);
    setItemDelegate(new IndentedNames(style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, this), this));
}

void ResultTable::keyPressEvent(QKeyEvent *event)
{
    // Keys without text (arrows, page keys) go straight to the list.
    const QString key = event->text();
    if (key.isEmpty()) {
        FlatList::keyPressEvent(event);
        return;
    }
    selectTypedRow(key, [&](const TypedPrefix &typed) {
        return m_rows->firstRowWhoseName([&](QStringView name) { return typed.begins(name); });
    });
    // Typed text is ours; control keys still reach the list.
    if (key.at(0).isPrint())
        event->accept();
    else
        FlatList::keyPressEvent(event);
}
