/*
 * Links two menu actions to the source list and its model, and turns each change in the rows a run
 * takes into the counter's text.
 */
#include "gui/main/RowChoice.h"

#include "core/job/RowsByExtension.h"
#include "core/platform/NumberFormat.h"
#include "gui/app/MenuBar.h"
#include "gui/models/SourceListModel.h"
#include "gui/platform/Desktop.h"
#include "gui/widgets/SourceList.h"

#include <QAction>

RowChoice::RowChoice(QWidget *window, MenuBar *menu, SourceList *list)
    : QObject(window), m_window(window), m_menu(menu), m_list(list), m_rows(list->rows())
{
    // triggered, unlike toggled, is not emitted by setChecked(), so setting the check mark from
    // the model below does not call setChosenOnly() again.
    connect(m_menu->chosenOnlyAction, &QAction::triggered, m_rows, &SourceListModel::setChosenOnly);
    connect(m_menu->chooseByExtensionAction, &QAction::triggered, this, &RowChoice::chooseByExtension);
    connect(m_rows, &SourceListModel::rowsInRunChanged, this, [this] {
        // A new listing forgets the rows chosen and the limit with them.
        m_menu->chosenOnlyAction->setChecked(m_rows->isChosenOnly());
        QString count = countText(m_rows->rowCount());
        if (m_rows->isChosenOnly())
            count += QStringLiteral("（対象外 %1）").arg(numberText(m_rows->leftOutCount()));
        emit listedCountChanged(count);
    });
}

void RowChoice::chooseByExtension()
{
    const QString typed = desktop().askText(m_window, QStringLiteral("拡張子で選択"),
                                            QStringLiteral("選択する拡張子（「,」で区切る。例：jpg,jpeg）："),
                                            m_typedExtensions);
    // A null answer keeps both the selection and the remembered text; an empty, non-null one goes
    // on and is remembered.
    if (typed.isNull())
        return;
    m_typedExtensions = typed;
    // The choice is worked out from the model's rows, so a sort still under way is finished before
    // they are read.
    m_rows->finishSorting();
    m_list->chooseRows(rowsWithExtensions(m_rows->rows(), typedExtensions(typed)));
}
