// Dragging the bar between the two lists.

#include "gui/main/MainWindow.h"

#include "gui/widgets/DirViewList.h"
#include "gui/widgets/SplitterBar.h"
#include "core/layout/SplitterDrag.h"

#include <QTreeView>

void MainWindow::DragCanvas_MouseDown(int x)
{
    mouseClicked = x;
}

void MainWindow::DragCanvas_MouseDrag(int x)
{
    SplitterGeometry now;
    now.beforeLeft = BeforeList->x();
    now.beforeWidth = BeforeList->width();
    now.barLeft = DragCanvas->x();
    now.barWidth = DragCanvas->width();
    now.afterLeft = AfterList->x();
    now.afterWidth = AfterList->width();
    const auto moved = dragSplitter(now, x, mouseClicked);
    if (!moved)
        return;
    DragCanvas->move(moved->barLeft, DragCanvas->y());
    BeforeList->resize(moved->beforeWidth, BeforeList->height());
    AfterList->setGeometry(moved->afterLeft, AfterList->y(), moved->afterWidth, AfterList->height());
}
