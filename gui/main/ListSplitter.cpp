// Dragging the bar between the two lists.

#include "gui/main/MainWindow.h"

#include "gui/widgets/SourceList.h"

#include "gui/widgets/DirViewList.h"
#include "gui/widgets/SplitterBar.h"
#include "core/layout/SplitterDrag.h"

#include <QTreeView>

void MainWindow::splitterPressed(int x)
{
    splitterGrabX = x;
}

void MainWindow::splitterDragged(int x)
{
    SplitterGeometry now;
    now.beforeLeft = sourceList->x();
    now.beforeWidth = sourceList->width();
    now.barLeft = splitterBar->x();
    now.barWidth = splitterBar->width();
    now.afterLeft = resultList->x();
    now.afterWidth = resultList->width();
    const auto moved = dragSplitter(now, x, splitterGrabX);
    if (!moved)
        return;
    splitterBar->move(moved->barLeft, splitterBar->y());
    sourceList->resize(moved->beforeWidth, sourceList->height());
    resultList->setGeometry(moved->afterLeft, resultList->y(), moved->afterWidth, resultList->height());
}
