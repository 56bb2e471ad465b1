// The settings panel's rules and the name preview.

#include "gui/main/MainWindow.h"

#include "core/job/PanelRules.h"
#include "core/platform/NumberFormat.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/UpDownArrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

void enable(bool on, std::initializer_list<QWidget *> controls, std::initializer_list<QLabel *> labels)
{
    for (QWidget *c : controls)
        c->setEnabled(on);
    for (QLabel *l : labels)
        look::setTextColour(l, on ? look::black : look::grey);
}

} // namespace

void MainWindow::applyPanelState()
{
    PanelSettings s;
    s.replaceBase = MenuCheck[0]->isChecked();
    s.numbering = MenuCheck[1]->isChecked();
    s.newExtension = MenuCheck[2]->isChecked();
    s.makeFolders = MenuCheck[3]->isChecked();
    s.deleteEntries = MenuCheck[4]->isChecked();
    s.position = static_cast<NumberPosition>(MenuPopup[0]->currentIndex());
    s.grouping = static_cast<Grouping>(MenuPopup[1]->currentIndex());
    const PanelState p = panelState(s);
    enable(p.nameFields, {NameField[0], NameField[1]}, {});
    enable(p.numberingCheck, {MenuCheck[1]}, {cText[0]});
    enable(p.positionPopup, {MenuPopup[0]}, {cText[1]});
    enable(p.numberControls, {KetaArrows, NameField[2]}, {cText[2], cText[3], cText[4], cText[5]});
    enable(p.extensionField, {NameField[3]}, {cText[6]});
    enable(p.folderPopups, {MenuPopup[1], MenuPopup[2]}, {cText[7], cText[9]});
    enable(p.countField, {NameField[4]}, {cText[8]});
    enable(p.deleteControls, {MenuPopup[3], NameField[5], MenuPopup[4]}, {cText[10], cText[11]});
}

void MainWindow::settingCheckChanged(int index)
{
    const bool on = MenuCheck[index]->isChecked();
    // Renaming switches numbering with it; setting the box runs its rule.
    if (index == 0)
        MenuCheck[1]->setChecked(on);
    applyPanelState();
    if (on && index == 0)
        NameField[0]->setFocus();
    if (on && index == 2)
        NameField[3]->setFocus();
    if (index <= 2)
        refreshPreview();
    applyFolderCountRule();
}

void MainWindow::settingPopupChanged(int index)
{
    if (index == 0)
        refreshPreview();
    if (index == 1)
        cText[8]->setText(countUnit(static_cast<Grouping>(MenuPopup[1]->currentIndex()), cText[8]->text()));
    applyFolderCountRule();
}

// After every change of the panel.
void MainWindow::applyFolderCountRule()
{
    applyPanelState();
    if (NameField[4]->isEnabled())
        NameField[4]->setFocus();
}

void MainWindow::refreshPreview(DigitChange change)
{
    const int digits = stepDigits(static_cast<int>(leadingNumber(cText[3]->text())), change);
    PreviewInput in;
    in.replaceBase = MenuCheck[0]->isChecked();
    in.newBase = NameField[0]->text();
    in.afterNumber = NameField[1]->text();
    in.numbering = MenuCheck[1]->isChecked();
    in.position = static_cast<NumberPosition>(MenuPopup[0]->currentIndex());
    in.digits = digits;
    in.start = NameField[2]->text();
    in.newExtension = MenuCheck[2]->isChecked();
    in.extension = NameField[3]->text();
    fNameText->setText(namePreview(in));
    cText[3]->setText(QString::number(digits));
}
