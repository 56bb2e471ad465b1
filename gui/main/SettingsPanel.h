#pragma once

#include "core/job/PanelRules.h"
#include "core/run/RunSettings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class UpDownArrows;

// The settings panel: what a run will do to the names (a new base name,
// numbering, a new extension), the folders it groups the entries into,
// what it deletes, and above it the sample of the new name. Its controls
// follow the panel's rules after every change; a run reads it once.
class SettingsPanel : public QWidget
{
    Q_OBJECT
public:
    // Lays itself out over the panel's place in the window's content area
    // `root`.
    explicit SettingsPanel(QWidget *root);

    // The settings as the panel shows them.
    RunSettings settings() const;
    // Back to the settings of an empty job.
    void reset();
    // A run in progress: the settings cannot change.
    void setLocked(bool locked);
    // Puts the cursor in the new base name, its text selected, when that
    // field can take it.
    void focusNewBaseName();

    // The controls Tab visits, in reading order.
    QList<QWidget *> tabStops() const;

signals:
    // Any setting changed (after the panel's rules have applied).
    void settingsChanged();
    // The sample name was clicked.
    void sampleClicked();

private:
    void build(QWidget *root);
    void buildNames(QWidget *root, QGroupBox *box);
    void buildFolders(QWidget *root, QGroupBox *box);
    void wire();
    // Names each control for screen readers and ties each label to the
    // control it describes.
    void describe();
    // Each control applies its rule once, so the panel starts in the state
    // its values call for.
    void applyOpeningRules();

    void checkChanged(QCheckBox *box);
    void popupChanged(QComboBox *popup);
    // Enables what the check boxes and pop-ups call for.
    void applyPanelState();
    // After every change of the panel: the count field, when it can be
    // typed in, takes the cursor.
    void applyFolderCountRule();
    // Notes the key events the check boxes and pop-ups handle: a change
    // made from the keyboard leaves the focus where the user is, so that Tab
    // goes on from there. A click on the sample name asks for the preview.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Changes the digit count (or not), then shows the sample name.
    void refreshPreview(DigitChange change = DigitChange::Same);

    int m_digits = 1; // the numbers' width, 1 to 5
    bool m_changingFromKeyboard = false; // a key event of a check box or pop-up is being handled

    QGroupBox *m_previewGroup;
    QLabel *m_preview;
    QGroupBox *m_settingsGroup;

    QLabel *m_newBaseCaption;
    QLabel *m_newBaseFieldCaption;
    QLabel *m_extensionCaption;
    QLabel *m_foldersCaption;
    QLabel *m_deleteCaption;

    QCheckBox *m_newBaseCheck;
    QLineEdit *m_newBaseField;
    QLineEdit *m_afterNumberField;

    QCheckBox *m_numberingCheck;
    QLabel *m_numberingLabel;
    QComboBox *m_positionPopup;
    QLabel *m_positionLabel;
    QLabel *m_digitsCaption;
    QLabel *m_digitsLabel;
    UpDownArrows *m_digitArrows;
    QLabel *m_startLabel;
    QLineEdit *m_startField;
    QLabel *m_startSuffix;

    QCheckBox *m_newExtensionCheck;
    QLabel *m_extensionDot;
    QLineEdit *m_extensionField;

    QCheckBox *m_makeFoldersCheck;
    QLabel *m_folderNameLabel;
    QComboBox *m_groupingPopup;
    QLineEdit *m_folderCountField;
    QLabel *m_countUnitLabel;
    QLabel *m_orderLabel;
    QComboBox *m_orderPopup;

    QCheckBox *m_deleteCheck;
    QLabel *m_conditionLabel;
    QComboBox *m_deleteFieldPopup;
    QLabel *m_contentLabel;
    QLineEdit *m_deleteTextField;
    QComboBox *m_deleteRelationPopup;
};
