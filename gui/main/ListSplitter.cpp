// Dragging the bar between the two lists.

#include "gui/main/MainWindow.h"

#include "gui/widgets/SourceList.h"

#include "gui/widgets/ResultList.h"
#include "gui/widgets/SplitterBar.h"
#include "core/layout/SplitterDrag.h"

void MainWindow::splitterPressed(int x)
{
    m_splitterGrabX = x;
}

void MainWindow::splitterDragged(int x)
{
    SplitterGeometry now;
    now.beforeLeft = m_sourceList->x();
    now.beforeWidth = m_sourceList->width();
    now.barLeft = m_splitterBar->x();
    now.barWidth = m_splitterBar->width();
    now.afterLeft = m_resultList->x();
    now.afterWidth = m_resultList->width();
    const auto moved = dragSplitter(now, x, m_splitterGrabX);
    if (!moved)
        return;
    m_splitterBar->move(moved->barLeft, m_splitterBar->y());
    m_sourceList->resize(moved->beforeWidth, m_sourceList->height());
    m_resultList->setGeometry(moved->afterLeft, m_resultList->y(), moved->afterWidth, m_resultList->height());
}
