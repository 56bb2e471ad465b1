#pragma once

#include <QDialog>

#include <array>

class QPushButton;
class QRadioButton;

// The export dialog: which list to write to the Desktop.
class ExportWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ExportWindow(QWidget *parent);

    std::array<QRadioButton *, 2> expRadio;
    std::array<QPushButton *, 2> ClosedButton;

public slots:
    // Return and Escape press neither button.
    void reject() override {}

protected:
    void showEvent(QShowEvent *) override;
};
