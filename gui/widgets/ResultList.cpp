/*
 * Stacks two table views, the flat table of a run and the folder tree, and decides which is
 * current. showRunTable fills the table and brings it up at once; showTreeOf only starts a
 * reading, and the tree comes up later, when its treeShown signal arrives. Switches after
 * construction go through showView, which hands over column widths, focus and focus proxy. The
 * rows of the view left behind are let go.
 */
#include "gui/widgets/ResultList.h"

#include "gui/models/DirTreeModel.h"
#include "gui/models/ResultColumns.h"
#include "gui/models/ResultTableModel.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/FolderTreeList.h"
#include "gui/widgets/ResultTable.h"

#include <QHeaderView>

namespace {

// The cast is unchecked: a page that is not a QTableView must never be passed in.
QHeaderView *headerOf(QAbstractItemView *view)
{
    return static_cast<QTableView *>(view)->horizontalHeader();
}

} // namespace

ResultList::ResultList(QWidget *parent)
    : QStackedWidget(parent), m_table(new ResultTable(this)), m_tree(new FolderTreeList(this))
{
    setObjectName(QStringLiteral("resultPane"));
    m_table->setObjectName(QStringLiteral("resultTable"));
    m_table->setAccessibleName(m_tree->accessibleName());
    controls::setUpList(m_tree, m_tree->horizontalHeader(), resultColumns::widths(), true);
    controls::setUpList(m_table, m_table->horizontalHeader(), resultColumns::widths(), true);
    // The height of the tree's rows, and its stripes.
    m_table->setRowHeight(m_tree->verticalHeader()->defaultSectionSize());
    m_table->setAlternatingRowColors(true);
    m_table->setPalette(m_tree->palette());
    addWidget(m_table);
    addWidget(m_tree);
    setCurrentWidget(m_tree);
    setFocusProxy(m_tree);
    connect(m_tree, &FolderTreeList::treeShown, this, [this] {
        showView(m_tree);
        emptyTable();
        emit treeShown();
    });
}

void ResultList::showView(QAbstractItemView *view)
{
    auto *shown = static_cast<QAbstractItemView *>(currentWidget());
    if (view == shown)
        return;
    // The widths the user gave the columns go along; the name column keeps
    // what the user added to or took from the room left to it.
    QHeaderView *from = headerOf(shown);
    QHeaderView *to = headerOf(view);
    // With a name column of 300 in a viewport of 500 this is -200; a new viewport of 483 then
    // gives the name 283, so the columns fill it just as before.
    const int nameBeyondRoom = from->sectionSize(0) - shown->viewport()->width();
    // Read before the switch, since hiding the old page takes its focus away.
    const bool focused = shown->hasFocus();
    setCurrentWidget(view);
    setFocusProxy(view);
    // Laid out now, so that its room is known.
    view->setGeometry(shown->geometry());
    for (int column = 1; column < from->count(); ++column)
        to->resizeSection(column, from->sectionSize(column));
    to->resizeSection(0, nameBeyondRoom + view->viewport()->width());
    if (focused) {
        // The focus goes along as it is: no row becomes current by it.
        view->setFocus();
        view->selectionModel()->clearCurrentIndex();
    }
}

void ResultList::showRunTable(std::shared_ptr<const RunResults> results,
                              std::shared_ptr<const std::vector<SourceRow>> sources)
{
    // Done first, so that a reading still under way cannot end later and put the tree over the
    // run's table.
    m_tree->clearRows();
    m_table->rows()->showResults(std::move(results), std::move(sources));
    showView(m_table);
}

void ResultList::resultsRenamed(int first, int last)
{
    m_table->rows()->resultsChanged(first, last);
}

void ResultList::focusFirstRow()
{
    auto *shown = static_cast<QAbstractItemView *>(currentWidget());
    shown->setFocus();
    shown->setCurrentIndex(shown->model()->index(0, 0));
}

void ResultList::showTreeOf(const QString &path)
{
    m_tree->showTreeOf(path);
}

bool ResultList::isReading() const
{
    return m_tree->isReading();
}

void ResultList::clearRows()
{
    m_tree->clearRows();
    showView(m_tree);
    emptyTable();
}

void ResultList::emptyTable()
{
    // Counted before the clearing, after which the count no longer tells whether the view had rows
    // to release.
    const bool hadRows = m_table->rows()->rowCount() > 0;
    m_table->rows()->clear();
    if (hadRows)
        m_table->releaseRowRecords();
}

bool ResultList::hasRows() const
{
    return static_cast<QAbstractItemView *>(currentWidget())->model()->rowCount() > 0;
}

ShownRows ResultList::shownRowsNow() const
{
    return currentWidget() == m_tree ? m_tree->rows()->shownRowsNow() : m_table->rows()->shownRowsNow();
}

QList<QWidget *> ResultList::tabStops() const
{
    // Both views are listed whichever is current: Tab passes over the hidden one.
    return {m_tree, m_table};
}
