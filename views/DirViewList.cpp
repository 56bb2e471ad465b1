#include "views/DirViewList.h"

#include "platform/Pictures.h"
#include "views/DirTreeModel.h"

#include <QApplication>
#include <QBitmap>
#include <QKeyEvent>

namespace {

// A 16 x 16 icon: the colour picture, opaque where its mask is black.
QPixmap icon(const QString &colour, const QString &mask)
{
    QPixmap pixmap = picture(colour);
    const QPixmap &maskPicture = picture(mask);
    if (!pixmap.isNull() && !maskPicture.isNull())
        pixmap.setMask(QBitmap::fromImage(maskPicture.toImage().createMaskFromColor(qRgb(0, 0, 0), Qt::MaskOutColor)));
    return pixmap;
}

} // namespace

DirViewList::DirViewList(QWidget *parent) : QTreeView(parent), m_model(new DirTreeModel(this))
{
    setModel(m_model);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setFocusPolicy(Qt::ClickFocus);
    setExpandsOnDoubleClick(false);
    // Rows striped by their place on screen, whatever their depth.
    setAlternatingRowColors(true);
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(255, 255, 255));
    p.setColor(QPalette::AlternateBase, QColor(240, 240, 240));
    setPalette(p);
    m_model->setIcons(icon(QStringLiteral("Dir"), QStringLiteral("DirMask")),
                      icon(QStringLiteral("Doc"), QStringLiteral("DocMask")));
    connect(this, &QTreeView::expanded, this, &DirViewList::Event_ExpandRow);
}

void DirViewList::scanDir(const QString &path)
{
    if (path.isEmpty())
        return;
    lastTicks.start();
    // Pending events run at most every three seconds of a long read; input
    // waits, so nothing can change the list while it is read.
    std::vector<TreeNode> nodes = readTree(path, [this] {
        if (lastTicks.elapsed() >= 3000) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            lastTicks.restart();
        }
    });
    m_model->setIcons(displayFinderIcons ? icon(QStringLiteral("Dir"), QStringLiteral("DirMask")) : QPixmap(),
                      displayFinderIcons ? icon(QStringLiteral("Doc"), QStringLiteral("DocMask")) : QPixmap());
    blockSignals(true);
    m_model->setTree(std::move(nodes));
    expandAll();
    blockSignals(false);
}

std::vector<ShownRow> DirViewList::shownRows() const
{
    std::vector<ShownRow> rows;
    for (QModelIndex row = m_model->index(0, 0); row.isValid(); row = indexBelow(row))
        rows.push_back({row.data().toString(), m_model->isFolder(row) && isExpanded(row)});
    return rows;
}

void DirViewList::Event_ExpandRow(const QModelIndex &index)
{
    // A folder opened again is read afresh, marked busy while it is read.
    lastTicks.start();
    m_model->rereadFolder(index, [this] {
        if (lastTicks.elapsed() >= 3000) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            lastTicks.restart();
        }
    });
}

void DirViewList::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && m_model->isFolder(index))
        setExpanded(index.siblingAtColumn(0), !isExpanded(index.siblingAtColumn(0)));
}

void DirViewList::keyPressEvent(QKeyEvent *event)
{
    // Keys without text (arrows, page keys) go straight to the list.
    const QString key = event->text();
    if (key.isEmpty()) {
        QTreeView::keyPressEvent(event);
        return;
    }
    if (lastKeyPressedAt.isValid() && lastKeyPressedAt.elapsed() < 500)
        lastKeyPressed += key;
    else
        lastKeyPressed = key;
    lastKeyPressedAt.start();

    // The first row from the top whose name begins with the typed text.
    clearSelection();
    for (QModelIndex row = m_model->index(0, 0); row.isValid(); row = indexBelow(row)) {
        if (row.data().toString().left(lastKeyPressed.size()).compare(lastKeyPressed, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(row);
            break;
        }
    }
    const QModelIndex selected = currentIndex();
    const bool removeKey = key == QLatin1String("\b") || key == QChar(127);
    if (removeKey && selected.isValid() && selectionModel()->isSelected(selected) && shouldRemoveItem
        && shouldRemoveItem(m_model->pathOf(selected))) {
        m_model->removeRow(selected.row(), selected.parent());
        event->accept();
        return;
    }
    // Typed text is ours; control keys still reach the list.
    if (key.at(0).isPrint())
        event->accept();
    else
        QTreeView::keyPressEvent(event);
}
