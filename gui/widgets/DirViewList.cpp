#include "gui/widgets/DirViewList.h"

#include "gui/platform/Pictures.h"
#include "gui/models/DirTreeModel.h"

#include <QApplication>
#include <QBitmap>
#include <QKeyEvent>
#include <QThread>

#include <memory>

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
    setObjectName(QStringLiteral("resultList"));
    setAccessibleName(QStringLiteral("変更後のファイル一覧"));
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setFocusPolicy(Qt::StrongFocus);
    setExpandsOnDoubleClick(false);
    // Rows striped by their place on screen, whatever their depth.
    setAlternatingRowColors(true);
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(255, 255, 255));
    p.setColor(QPalette::AlternateBase, QColor(240, 240, 240));
    setPalette(p);
    m_model->setIcons(icon(QStringLiteral("Dir"), QStringLiteral("DirMask")),
                      icon(QStringLiteral("Doc"), QStringLiteral("DocMask")));
    connect(this, &QTreeView::expanded, this, &DirViewList::readExpandedFolder);
}

DirViewList::~DirViewList()
{
    stopReading();
    // A read told to stop ends after the entry it is reading.
    for (QThread *reader : findChildren<QThread *>(Qt::FindDirectChildrenOnly))
        reader->wait();
}

void DirViewList::stopReading()
{
    if (m_stopReading)
        m_stopReading->store(true);
    m_stopReading.reset();
}

void DirViewList::scanDir(const QString &path)
{
    if (path.isEmpty())
        return;
    stopReading();
    const quint64 generation = ++m_generation;
    m_reading = true;
    // The reader owns nothing of the window: a list that is gone or has
    // moved on simply never receives its tree.
    auto tree = std::make_shared<FolderTree>();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    m_stopReading = stop;
    QThread *reader = QThread::create([path, tree, stop] { *tree = readTree(path, [stop] { return !stop->load(); }); });
    // Ours, so that it never outlives the list; gone once it has ended.
    reader->setParent(this);
    connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    connect(reader, &QThread::finished, this, [this, tree, generation] {
        if (generation != m_generation)
            return;
        m_reading = false;
        showTree(std::move(*tree));
        emit treeShown();
    });
    reader->start();
}

void DirViewList::clearRows()
{
    stopReading();
    ++m_generation;
    m_reading = false;
    m_model->clear();
}

void DirViewList::showTree(FolderTree tree)
{
    m_model->setIcons(showIcons ? icon(QStringLiteral("Dir"), QStringLiteral("DirMask")) : QPixmap(),
                      showIcons ? icon(QStringLiteral("Doc"), QStringLiteral("DocMask")) : QPixmap());
    blockSignals(true);
    m_model->setTree(std::move(tree));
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

void DirViewList::readExpandedFolder(const QModelIndex &index)
{
    // A folder opened again is read afresh, marked busy while it is read.
    sinceEventsRan.start();
    m_model->rereadFolder(index, [this] {
        if (sinceEventsRan.elapsed() >= 3000) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceEventsRan.restart();
        }
        return true;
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
    m_typed.add(key);

    // The first row from the top whose name begins with the typed text.
    clearSelection();
    for (QModelIndex row = m_model->index(0, 0); row.isValid(); row = indexBelow(row)) {
        if (m_typed.begins(row.data().toString())) {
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
