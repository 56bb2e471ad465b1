// The source list's display modes and sorting.

#include "gui/main/MainWindow.h"

#include "gui/main/DisplayBar.h"

#include "gui/models/SourceListModel.h"
#include "gui/widgets/Look.h"

#include <QTreeView>

void MainWindow::applyDisplayMode()
{
    static const QString modes[] = {QStringLiteral("*,0,0,0,0,0"), QStringLiteral("*,100,0,0,0,0"),
                                    QStringLiteral("*,0,0,0,0,100"), QStringLiteral("*,0,0,100,0,0")};
    // The mode is the index into modes, so mode 2 takes "*,0,0,0,0,100". A mode outside 0 to 3
    // leaves the column widths as they are.
    const int mode = m_displayBar->displayMode();
    if (mode >= 0 && mode < 4)
        look::setColumnWidths(sourceList, modes[mode], false);
}

void MainWindow::sortSourceList()
{
    // Sorting goes through m_beforeRows with the bar's column and direction.
    m_beforeRows->sortBy(m_displayBar->sortColumn(), m_displayBar->descending());
}
