#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The preferences dialog: dialogs shown, folder opened after a run, speed,
// and how a folder is listed (photos' dates taken, names in natural order).
class PrefWindow : public QDialog
{
    Q_OBJECT
public:
    PrefWindow();

    std::array<QLabel *, 3> captions;
    std::array<QCheckBox *, 2> prefChecks;
    QComboBox *speedPopup;
    std::array<QPushButton *, 2> prefButtons;
    std::array<QLabel *, 2> listCaptions;
    QCheckBox *dateTakenCheck;
    QCheckBox *naturalOrderCheck;

    // "閉じる" keeps the choices, "キャンセル" drops them; either hides the
    // dialog.
    void keepChoices();
    void dropChoices();

public slots:
    // Return and Escape press neither button.
    void reject() override {}

protected:
    void showEvent(QShowEvent *) override;

private:
    // Fills the controls from the current preferences, at every showing, so
    // that changes abandoned with "キャンセル" do not come back.
    void start();
};
