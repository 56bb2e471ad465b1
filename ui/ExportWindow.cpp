/*
 * Builds a modal dialog of fixed size with two radio buttons and two push buttons, and centres it
 * over its owner each time it is shown. The cancel button hides the dialog; the other button is
 * not connected here.
 */
#include "ui/ExportWindow.h"

#include "ui/Look.h"

#include <QPushButton>
#include <QRadioButton>

ExportWindow::ExportWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("ファイル名書き出し"));
    setModal(true);
    setFixedSize(374, 123);

    const QString radios[2] = {QStringLiteral("旧ファイル名"), QStringLiteral("新ファイル名")};
    const int radioLefts[2] = {75, 190};
    for (int i = 0; i < 2; ++i) {
        expRadio[i] = new QRadioButton(radios[i], this);
        expRadio[i]->setGeometry(radioLefts[i], 30, 110, 20);
        expRadio[i]->setFont(look::font(12, true));
    }
    // Radio buttons under one parent exclude each other, so checking the first keeps exactly one
    // choice set.
    expRadio[0]->setChecked(true);

    const QString buttons[2] = {QStringLiteral("キャンセル"), QStringLiteral("書き出し")};
    const int buttonLefts[2] = {182, 274};
    for (int i = 0; i < 2; ++i) {
        ClosedButton[i] = new QPushButton(buttons[i], this);
        ClosedButton[i]->setGeometry(buttonLefts[i], 83, 80, 20);
        ClosedButton[i]->setFont(look::font(12));
        ClosedButton[i]->setAutoDefault(false);
        ClosedButton[i]->setDefault(false);
    }
    // Goes straight to hide, since reject() does nothing here and would leave the dialog open.
    connect(ClosedButton[0], &QPushButton::clicked, this, &QWidget::hide);
}

void ExportWindow::showEvent(QShowEvent *)
{
    if (QWidget *owner = parentWidget())
        move(owner->geometry().center() - rect().center());
}
