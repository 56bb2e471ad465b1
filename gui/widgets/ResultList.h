#pragma once

#include "core/job/SourceRow.h"
#include "core/result/ExportText.h"

#include <QStackedWidget>

#include <memory>
#include <vector>

class FolderTreeList;
class QAbstractItemView;
class ResultTable;
class RunResults;

// The result list: a run's result table while the run goes on, then the
// tree of the folder. Two views in one place: the table is a flat list, so
// that a million rows show without a record of the view's own for each,
// and the tree a tree view. The column widths, as the user left them, go
// from one to the other.
class ResultList : public QStackedWidget
{
    Q_OBJECT
public:
    explicit ResultList(QWidget *parent);

    FolderTreeList *tree() const { return m_tree; }

    // Shows a run's result table, whose rows came from `sources`; it is
    // held as long as it is on show.
    void showRunTable(std::shared_ptr<const RunResults> results,
                      std::shared_ptr<const std::vector<SourceRow>> sources);
    // Rows first to last of the result table changed their names.
    void resultsRenamed(int first, int last);
    // Puts the focus on the first row on show.
    void focusFirstRow();

    // Reads the folder at `path` as a tree on a thread of its own and shows
    // it once read, in place of the result table; an empty path changes
    // nothing.
    void showTreeOf(const QString &path);
    // Whether a tree is being read.
    bool isReading() const;
    // Empties the list; a tree still being read stops and is never shown.
    void clearRows();

    // Whether any row is on show.
    bool hasRows() const;
    // The rows on show as they are now, top to bottom, each with whether it
    // is an open folder: for a thread that writes them.
    ShownRows shownRowsNow() const;
    // The places Tab stops at, in order.
    QList<QWidget *> tabStops() const;

signals:
    // A tree that showTreeOf read is on show.
    void treeShown();

private:
    void showView(QAbstractItemView *view);
    // Lets the run's table go, and the room the view took for its rows.
    void emptyTable();

    ResultTable *m_table;
    FolderTreeList *m_tree;
};
