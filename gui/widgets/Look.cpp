#include "gui/widgets/Look.h"


#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QAbstractItemView>

#include <algorithm>

namespace {

// Gives the "*" column of a list whose columns the user may resize the width
// the other columns leave, as Stretch would, yet keeps its divider draggable
// (Qt never lets the user drag a Stretch column). The column follows every
// change of the list's width; what the user drags is kept on top of that.
class RemainingWidth : public QObject
{
public:
    static inline const QString name = QStringLiteral("remainingWidth");

    RemainingWidth(QAbstractItemView *view, QHeaderView *header, int column)
        : QObject(header), m_view(view), m_header(header), m_column(column)
    {
        setObjectName(name);
        view->viewport()->installEventFilter(this);
        connect(header, &QHeaderView::sectionResized, this, [this] {
            if (!m_adjusting)
                m_userChange = m_header->sectionSize(m_column) - remainingWidth();
        });
        fill();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            fill();
        return false;
    }

private:
    int remainingWidth() const
    {
        int others = 0;
        for (int i = 0; i < m_header->count(); ++i) {
            if (i != m_column && !m_header->isSectionHidden(i))
                others += m_header->sectionSize(i);
        }
        return m_view->viewport()->width() - others;
    }

    void fill()
    {
        m_adjusting = true;
        m_header->resizeSection(m_column, std::max(m_header->minimumSectionSize(), remainingWidth() + m_userChange));
        m_adjusting = false;
    }

    QAbstractItemView *m_view;
    QHeaderView *m_header;
    int m_column;
    int m_userChange = 0; // pixels the user dragged the column wider (or narrower)
    bool m_adjusting = false;
};

} // namespace

namespace look {

QFont font(int points, bool bold)
{
    QFont f = QApplication::font();
    f.setPixelSize(points);
    f.setBold(bold);
    return f;
}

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

QPalette lightPalette()
{
    // Qt's own light palette, as a desktop without a theme has it; only
    // the selection is a shade darker (#308cc6 gave white text 3.7:1).
    struct Role
    {
        QPalette::ColorRole role;
        QRgb normal;
        QRgb disabled;
    };
    static const Role roles[] = {
        {QPalette::WindowText, 0xff000000, 0xffbebebe},     {QPalette::Button, 0xffefefef, 0xffefefef},
        {QPalette::Light, 0xffffffff, 0xffffffff},          {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
        {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},           {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
        {QPalette::Text, 0xff000000, 0xffbebebe},           {QPalette::BrightText, 0xffffffff, 0xffffffff},
        {QPalette::ButtonText, 0xff000000, 0xffbebebe},     {QPalette::Base, 0xffffffff, 0xffefefef},
        {QPalette::Window, 0xffefefef, 0xffefefef},         {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
        {QPalette::Highlight, 0xff2a7bae, 0xff919191},      {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
        {QPalette::Link, 0xff0000ff, 0xff0000ff},           {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
        {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7},  {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
        {QPalette::ToolTipText, 0xff000000, 0xff000000},    {QPalette::PlaceholderText, 0x80000000, 0x80000000},
    };
    QPalette p;
    for (const Role &r : roles) {
        // Setting every role marks it as ours: none follows the desktop.
        p.setColor(QPalette::Active, r.role, QColor::fromRgba(r.normal));
        p.setColor(QPalette::Inactive, r.role, QColor::fromRgba(r.normal));
        p.setColor(QPalette::Disabled, r.role, QColor::fromRgba(r.disabled));
    }
    return p;
}

void drawFocusFrame(QPainter &painter, const QWidget *widget, const QRect &rect)
{
    if (!widget->window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    // Two pixels of the selection colour: the style's one-pixel frame is
    // lost on a picture.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(widget->palette().color(QPalette::Highlight), 2));
    painter.drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 3, 3);
    painter.restore();
}

void setColumnWidths(QAbstractItemView *view, QHeaderView *header, const ColumnWidths &widths, bool userResizable)
{
    int remaining = -1;
    for (int i = 0; i < header->count() && i < static_cast<int>(widths.size()); ++i) {
        const ColumnWidth &w = widths[static_cast<size_t>(i)];
        header->setSectionHidden(i, w.kind == ColumnWidth::Kind::Hidden);
        if (w.kind == ColumnWidth::Kind::Rest) {
            remaining = i;
            header->setSectionResizeMode(i, userResizable ? QHeaderView::Interactive : QHeaderView::Stretch);
        } else if (w.kind == ColumnWidth::Kind::Pixels) {
            header->setSectionResizeMode(i, userResizable ? QHeaderView::Interactive : QHeaderView::Fixed);
            header->resizeSection(i, w.pixels);
        }
    }
    if (userResizable && remaining >= 0
        && !header->findChild<QObject *>(RemainingWidth::name, Qt::FindDirectChildrenOnly))
        new RemainingWidth(view, header, remaining);
}

} // namespace look
