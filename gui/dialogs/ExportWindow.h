#pragma once

#include <QDialog>

#include <array>

class MainWindow;
class QPushButton;
class QRadioButton;

// The export dialog: writes the old or the new name list to the Desktop.
class ExportWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ExportWindow(MainWindow *owner);

    std::array<QRadioButton *, 2> listRadios;
    std::array<QPushButton *, 2> buttons;

    // Selects the old list and enables each list that has rows.
    void prepare();
    // "書き出し": writes the chosen list, then hides; "キャンセル" only hides.
    void writeList();
    void cancel();

public slots:
    // Return and Escape press neither button.
    void reject() override {}

protected:
    void showEvent(QShowEvent *) override;

private:
    MainWindow *m_owner;
};
