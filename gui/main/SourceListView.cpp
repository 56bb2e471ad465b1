// The source list's display modes and sorting.

#include "gui/main/MainWindow.h"

#include "gui/models/SourceListModel.h"
#include "gui/widgets/Look.h"

#include <QComboBox>
#include <QTreeView>

void MainWindow::sortPopupChanged(int index)
{
    if (index == 0) {
        static const QString modes[] = {QStringLiteral("*,0,0,0,0,0"), QStringLiteral("*,100,0,0,0,0"),
                                        QStringLiteral("*,0,0,0,0,100"), QStringLiteral("*,0,0,100,0,0")};
        const int mode = sortPopups[0]->currentIndex();
        if (mode >= 0 && mode < 4)
            look::setColumnWidths(sourceList, modes[mode], false);
        return;
    }
    if (m_beforeRows->rowCount() > 0)
        sortSourceList();
}

void MainWindow::sortSourceList()
{
    m_beforeRows->sortBy(sortPopups[1]->currentIndex(), sortPopups[2]->currentIndex() == 1);
}
