/*
 * Shows a folder's tree as a flat table whose first column is drawn by a delegate. showTreeOf
 * reads the tree and works out its rows through m_reader, then hands both to the model in one step
 * and emits treeShown. Opening, closing and removing go through the model by row number, whether
 * they start from a key, a click or a caller. Starting a new read or clearing the list first
 * cancels the read under way, so an outdated tree does not replace newer content.
 */
#include "gui/widgets/FolderTreeList.h"

#include "gui/platform/Pictures.h"
#include "gui/models/DirTreeModel.h"
#include "gui/widgets/TreeRowDelegate.h"

#include <QApplication>
#include <QBitmap>
#include <QKeyEvent>

#include <memory>

namespace {

// A 16 x 16 icon: the colour picture, opaque where its mask is black.
QPixmap icon(const QString &colour, const QString &mask)
{
    // A copy of its own, so setMask does not alter the picture it came from. If either picture is
    // missing, no mask is set.
    QPixmap pixmap = picture(colour);
    const QPixmap &maskPicture = picture(mask);
    if (!pixmap.isNull() && !maskPicture.isNull())
        pixmap.setMask(QBitmap::fromImage(maskPicture.toImage().createMaskFromColor(qRgb(0, 0, 0), Qt::MaskOutColor)));
    return pixmap;
}

} // namespace

// m_model is declared before m_names and so is built first, as the delegate needs it. The
// indentation is the style's own for tree views.
FolderTreeList::FolderTreeList(QWidget *parent)
    : FlatList(parent), m_model(new DirTreeModel(this)),
      m_names(new TreeRowDelegate(m_model, style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, this), this))
{
    setModel(m_model);
    setItemDelegateForColumn(0, m_names);
    setObjectName(QStringLiteral("resultList"));
    setAccessibleName(QStringLiteral("変更後のファイル一覧"));
    setRowHeight(18);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setFocusPolicy(Qt::StrongFocus);
    // Rows striped by their place on screen, whatever their depth.
    setAlternatingRowColors(true);
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(255, 255, 255));
    p.setColor(QPalette::AlternateBase, QColor(240, 240, 240));
    setPalette(p);
    m_model->setIcons(icon(QStringLiteral("Dir"), QStringLiteral("DirMask")),
                      icon(QStringLiteral("Doc"), QStringLiteral("DocMask")));
}

void FolderTreeList::showTreeOf(const QString &path)
{
    if (path.isEmpty())
        return;
    // Cancelled before the new read starts, so the earlier one cannot deliver its tree afterwards.
    m_reader.cancel();
    m_reading = true;
    // The reader owns nothing of the window but the WorkAside that waits
    // for it: the tree and its rows are its own until they are shown.
    auto tree = std::make_shared<FolderTree>();
    // Shared pointers, because the reading step fills the tree and rows and the showing step takes
    // them later, after this function has returned.
    auto rows = std::make_shared<std::vector<int>>();
    m_reader.start(
        [this, path, tree, rows] {
            *tree = readTree(path, [this] { return !m_reader.stopRequested(); });
            *rows = rowsOfOpenTree(*tree);
        },
        this,
        [this, tree, rows] {
            // Cleared before treeShown goes out, so a slot that asks isReading() gets false; the
            // tree is in the model by then too.
            m_reading = false;
            showTree(std::move(*tree), std::move(*rows));
            emit treeShown();
        });
}

void FolderTreeList::clearRows()
{
    m_reader.cancel();
    m_reading = false;
    m_model->clear();
    // Comes after the model is emptied, since a new heading would otherwise make records for the
    // rows still there.
    releaseRowRecords();
}

void FolderTreeList::showTree(FolderTree tree, std::vector<int> rows)
{
    // Set again for each tree, so a change to showIcons takes effect when the next one is shown.
    // Null pixmaps stand for no icons.
    m_model->setIcons(showIcons ? icon(QStringLiteral("Dir"), QStringLiteral("DirMask")) : QPixmap(),
                      showIcons ? icon(QStringLiteral("Doc"), QStringLiteral("DocMask")) : QPixmap());
    m_model->setTree(std::move(tree), std::move(rows));
}

void FolderTreeList::expand(int row)
{
    // A folder opened again is read afresh, marked busy while it is read.
    sinceEventsRan.start();
    // During a long read, events run once 3000 ms have passed since the last time, so the window
    // can repaint. Keys and clicks are held back meanwhile, so they cannot change the rows halfway
    // through.
    m_model->openAfresh(row, [this] {
        if (sinceEventsRan.elapsed() >= 3000) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceEventsRan.restart();
        }
        return true;
    });
}

void FolderTreeList::collapse(int row)
{
    m_model->close(row);
}

bool FolderTreeList::isExpanded(int row) const
{
    return m_model->isOpen(row);
}

void FolderTreeList::toggle(int row)
{
    if (isExpanded(row))
        collapse(row);
    else
        expand(row);
}

// Besides working out the next index, this opens and closes folders, and returning the current
// index keeps the cursor in place. Left on an open folder with an arrow closes it; a second Left
// goes to its parent.
QModelIndex FolderTreeList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || (action != MoveLeft && action != MoveRight))
        return FlatList::moveCursor(action, modifiers);
    const int row = current.row();
    if (action == MoveLeft) {
        if (isExpanded(row) && m_names->hasArrow(row)) {
            collapse(row);
            return current;
        }
        const int folder = m_model->parentRow(row);
        // A negative row means there is no folder above to go to.
        return folder < 0 ? current : current.sibling(folder, current.column());
    }
    if (!m_model->canOpen(row))
        return current;
    if (!isExpanded(row)) {
        expand(row);
        return current;
    }
    // An open folder's first entry is the row right below it: from row 4 to row 5. An empty folder
    // has none, and row 5 would belong to something else.
    return m_model->entriesShown(row) > 0 ? current.sibling(row + 1, current.column()) : current;
}

void FolderTreeList::mousePressEvent(QMouseEvent *event)
{
    // A click on a folder's arrow opens or closes it and selects nothing.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.column() == 0 && event->button() == Qt::LeftButton && m_names->hasArrow(index.row())
        && m_names->arrowRect(index.row(), visualRect(index)).contains(event->position().toPoint())) {
        // Handled before the base class sees the press, which would select the row.
        toggle(index.row());
        event->accept();
        return;
    }
    FlatList::mousePressEvent(event);
}

void FolderTreeList::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // The base class is not called, so doubleClicked is not emitted. On an arrow, the first press
    // has already toggled the folder and this toggles it back.
    if (index.isValid() && m_model->canOpen(index.row()))
        toggle(index.row());
}

void FolderTreeList::keyPressEvent(QKeyEvent *event)
{
    // Keys without text (arrows, page keys) go straight to the list.
    const QString key = event->text();
    if (key.isEmpty()) {
        FlatList::keyPressEvent(event);
        return;
    }
    // Backspace and Delete take part in this search too, so the row offered for removal below is
    // the one just found, not simply the one selected before the key.
    selectTypedRow(key, [&](const TypedPrefix &typed) {
        return m_model->firstRowWhoseNameBegins(typed.text());
    });
    const QModelIndex selected = currentIndex();
    // Both keys arrive with text, Backspace as code 8 and Delete as code 127, so neither takes the
    // early return above.
    const bool removeKey = key == QLatin1String("\b") || key == QChar(127);
    // Without a match the current row is unselected and nothing is asked. The callback is tested
    // before it is called, since calling an empty std::function throws, and it is asked last, once
    // all else holds.
    if (removeKey && selected.isValid() && selectionModel()->isSelected(selected) && shouldRemoveItem
        && shouldRemoveItem(m_model->pathOf(selected.row()))) {
        m_model->removeEntry(selected.row());
        event->accept();
        return;
    }
    // Typed text is ours; control keys still reach the list.
    if (key.at(0).isPrint())
        event->accept();
    else
        FlatList::keyPressEvent(event);
}
