#pragma once

#include "core/result/ExportText.h"

#include <QStackedWidget>

class DirViewList;
class QAbstractItemView;
class ResultTable;
class RunEngine;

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

    DirViewList *tree() const { return m_tree; }

    // Shows `run`'s result table, which the run owns and keeps until the
    // list shows something else.
    void showRunTable(const RunEngine *run);
    // Rows first to last of the result table changed their names.
    void resultsRenamed(int first, int last);
    // Puts the focus on the first row on show.
    void focusFirstRow();

    // Reads the folder at `path` as a tree on a thread of its own and shows
    // it once read, in place of the result table; an empty path changes
    // nothing.
    void scanDir(const QString &path);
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
    // A tree that scanDir read is on show.
    void treeShown();

private:
    void showView(QAbstractItemView *view);
    // Lets the run's table go, and the room the view took for its rows.
    void emptyTable();

    ResultTable *m_table;
    DirViewList *m_tree;
};
