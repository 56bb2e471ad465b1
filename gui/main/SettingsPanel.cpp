/*
 * Lays out the controls that say how files are renamed, numbered, sorted into folders and deleted,
 * and reads them into a RunSettings. The constructor builds and connects the controls, then runs
 * the rules once by hand. After that a changed box or popup goes through checkChanged or
 * popupChanged, which have applyPanelState switch controls on and off; refreshPreview draws the
 * sample name, and settingsChanged follows. The controls themselves hold the choices, except for
 * the digit count in m_digits. While eventFilter has m_changingFromKeyboard up, the rules leave
 * the focus where it is.
 */
#include "gui/main/SettingsPanel.h"

#include "core/platform/NumberFormat.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/UpDownArrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>


using namespace controls;

namespace {

// Where the panel and its sample name lie in the window's content area.
const QRect panelArea(740, 228, 400, 429);

// Controls are switched on or off, but labels are merely recoloured, so a caption has to be listed
// along with its control to turn grey with it.
void enable(bool on, std::initializer_list<QWidget *> controls, std::initializer_list<QLabel *> labels)
{
    for (QWidget *c : controls)
        c->setEnabled(on);
    for (QLabel *l : labels)
        look::setTextColour(l, on ? look::black : look::grey);
}

template <typename Control>
Control *named(Control *control, const char *name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

} // namespace

SettingsPanel::SettingsPanel(QWidget *root) : QWidget(root)
{
    setObjectName(QStringLiteral("settingsPanel"));
    setGeometry(panelArea);
    // The order counts: describe and wire use the controls that build makes, and applyOpeningRules
    // relies on wire, since a box that it changes runs its own rule through toggled.
    build(root);
    describe();
    wire();
    applyOpeningRules();
}

void SettingsPanel::build(QWidget *root)
{
    // The sample has a group of its own outside m_settingsGroup, so setLocked leaves it enabled
    // and a click on it still counts.
    m_previewGroup = group(this, root, QRect(740, 228, 400, 38));
    m_preview = named(look::label(m_previewGroup, root, QRect(749, 239, 382, 18), QStringLiteral("0.xxx"), 14, true,
                                  Qt::AlignHCenter, QColor(0, 66, 134)),
                      "previewLabel");
    m_preview->setWordWrap(true);

    // Rectangles are in root's coordinates even for controls inside a group: 275 + 382 = 657 is
    // also the panel's bottom edge, 228 + 429.
    m_settingsGroup = named(group(this, root, QRect(740, 275, 400, 382)), "settingsGroup");
    buildNames(root, m_settingsGroup);
    buildFolders(root, m_settingsGroup);
}

void SettingsPanel::buildNames(QWidget *root, QGroupBox *g)
{
    // Black or grey here is just the starting colour. Captions listed in applyPanelState are
    // recoloured by the rules; others, such as m_newBaseCaption, stay black whatever the boxes
    // say.
    const auto caption = [&](const QRect &rect, const QString &text, Qt::Alignment align, bool greyed) {
        return look::label(g, root, rect, text, 12, true, align, greyed ? look::grey : look::black);
    };

    m_newBaseCaption = caption(QRect(750, 291, 90, 16), QStringLiteral("ファイル名："), Qt::AlignRight, false);
    m_newBaseCheck = named(checkBox(g, root, QRect(840, 290, 75, 20), QStringLiteral("変更する")), "newBaseCheck");
    m_newBaseFieldCaption = caption(QRect(750, 320, 90, 16), QStringLiteral("新ファイル名："), Qt::AlignRight, false);
    m_newBaseField = named(field(g, root, QRect(840, 317, 140, 22), QStringLiteral("名称未設定ファイル"), true), "newBaseField");
    m_afterNumberField = named(field(g, root, QRect(985, 317, 140, 22), QString(), true), "afterNumberField");
    separator(g, root, QRect(756, 349, 369, 4));

    m_numberingLabel = named(caption(QRect(750, 364, 90, 16), QStringLiteral("ナンバリング："), Qt::AlignRight, false), "numberingLabel");
    m_numberingCheck = named(checkBox(g, root, QRect(840, 362, 75, 20), QStringLiteral("する")), "numberingCheck");
    m_positionLabel = named(caption(QRect(918, 364, 65, 16), QStringLiteral("位置："), Qt::AlignRight, true), "positionLabel");
    m_positionPopup = named(popup(g, root, QRect(985, 362, 140, 20),
                                  {QStringLiteral("ファイル名の前"), QStringLiteral("ファイル名の後")}, false),
                            "positionPopup");
    m_digitsCaption = named(caption(QRect(750, 394, 90, 16), QStringLiteral("桁数："), Qt::AlignRight, true), "digitsCaption");
    m_digitsLabel = named(caption(QRect(840, 394, 16, 16), QStringLiteral("1"), Qt::AlignLeft, true), "digitsLabel");
    m_digitArrows = named(new UpDownArrows(g), "digitArrows");
    look::place(m_digitArrows, root, QRect(857, 392, 13, 23));
    m_digitArrows->setEnabled(false);
    m_startLabel = named(caption(QRect(918, 394, 65, 16), QStringLiteral("スタート："), Qt::AlignRight, true), "startLabel");
    m_startField = named(field(g, root, QRect(985, 392, 50, 22), QStringLiteral("0"), false, 5), "startField");
    m_startSuffix = named(caption(QRect(1042, 394, 35, 16), QStringLiteral("番〜"), Qt::AlignLeft, true), "startSuffix");
    separator(g, root, QRect(756, 423, 369, 4));

    m_extensionCaption = caption(QRect(750, 438, 90, 16), QStringLiteral("拡張子："), Qt::AlignRight, false);
    m_newExtensionCheck = named(checkBox(g, root, QRect(840, 437, 75, 20), QStringLiteral("変更する")), "newExtensionCheck");
    m_extensionDot = named(caption(QRect(967, 438, 13, 16), QStringLiteral("."), Qt::AlignRight, true), "extensionDot");
    m_extensionField = named(field(g, root, QRect(985, 436, 50, 22), QString(), false), "extensionField");
    separator(g, root, QRect(756, 467, 369, 4));
}

void SettingsPanel::buildFolders(QWidget *root, QGroupBox *g)
{
    const auto caption = [&](const QRect &rect, const QString &text, Qt::Alignment align, bool greyed) {
        return look::label(g, root, rect, text, 12, true, align, greyed ? look::grey : look::black);
    };

    m_foldersCaption = caption(QRect(750, 482, 90, 16), QStringLiteral("フォルダ："), Qt::AlignRight, false);
    m_makeFoldersCheck = named(checkBox(g, root, QRect(840, 481, 75, 20), QStringLiteral("作成する")), "makeFoldersCheck");
    m_folderNameLabel = named(caption(QRect(750, 511, 90, 16), QStringLiteral("フォルダ名："), Qt::AlignRight, true), "folderNameLabel");
    // The row number is cast straight to Grouping: 作成日, the third row, gives the value 2. Rows
    // here and in the other popups have to stay in the order of their enums, or settings would
    // report a different choice from the one shown.
    m_groupingPopup = named(popup(g, root, QRect(841, 509, 140, 20),
                                  {QStringLiteral("ファイル名"), QStringLiteral("拡張子"), QStringLiteral("作成日"),
                                   QStringLiteral("指定数")},
                                  false),
                            "groupingPopup");
    m_folderCountField = named(field(g, root, QRect(985, 509, 50, 22), QStringLiteral("5"), false, 5), "folderCountField");
    m_countUnitLabel = named(caption(QRect(1042, 511, 40, 16), QStringLiteral("文字"), Qt::AlignLeft, true), "countUnitLabel");
    m_orderLabel = named(caption(QRect(750, 541, 90, 16), QStringLiteral("作成順序："), Qt::AlignRight, true), "orderLabel");
    m_orderPopup = named(popup(g, root, QRect(840, 537, 285, 20),
                               {QStringLiteral("ファイル名変更後にフォルダへ移動"),
                                QStringLiteral("フォルダ毎にファイル名を変更")},
                               false),
                         "orderPopup");
    separator(g, root, QRect(756, 572, 369, 4));

    m_deleteCaption = caption(QRect(750, 587, 90, 16), QStringLiteral("削除："), Qt::AlignRight, false);
    m_deleteCheck = named(checkBox(g, root, QRect(840, 586, 75, 20), QStringLiteral("削除する")), "deleteCheck");
    m_conditionLabel = named(caption(QRect(918, 587, 65, 16), QStringLiteral("条件："), Qt::AlignRight, true), "conditionLabel");
    m_deleteFieldPopup = named(popup(g, root, QRect(985, 586, 140, 20),
                                     {QStringLiteral("ファイル名"), QStringLiteral("拡張子"), QStringLiteral("作成日")},
                                     false),
                               "deleteFieldPopup");
    m_contentLabel = named(caption(QRect(750, 620, 90, 16), QStringLiteral("内容："), Qt::AlignRight, true), "contentLabel");
    m_deleteTextField = named(field(g, root, QRect(840, 617, 140, 22), QString(), false), "deleteTextField");
    m_deleteRelationPopup = named(popup(g, root, QRect(985, 616, 140, 20),
                                        {QStringLiteral("のファイル"), QStringLiteral("以外"), QStringLiteral("を含む"),
                                         QStringLiteral("を含まない")},
                                        false),
                                  "deleteRelationPopup");
}

void SettingsPanel::describe()
{
    // What a screen reader says: what the control does, not only its
    // caption (two check boxes both read "変更する").
    const std::pair<QWidget *, const char *> names[] = {
        {m_newBaseCheck, "ファイル名を変更する"},
        {m_newBaseField, "新しいファイル名"},
        {m_afterNumberField, "番号の後に付ける文字"},
        {m_numberingCheck, "ナンバリングする"},
        {m_positionPopup, "番号の位置"},
        {m_digitArrows, "番号の桁数"},
        {m_startField, "開始番号"},
        {m_newExtensionCheck, "拡張子を変更する"},
        {m_extensionField, "新しい拡張子"},
        {m_makeFoldersCheck, "フォルダを作成する"},
        {m_groupingPopup, "フォルダ分けの基準"},
        {m_folderCountField, "フォルダ分けの文字数・枚数"},
        {m_orderPopup, "フォルダの作成順序"},
        {m_deleteCheck, "条件に合うファイルを削除する"},
        {m_deleteFieldPopup, "削除の条件にする項目"},
        {m_deleteTextField, "削除の条件の内容"},
        {m_deleteRelationPopup, "削除の条件の判定"},
    };
    // The names are plain char strings holding Japanese text, so they are decoded as UTF-8.
    // QLatin1String, which serves for the object names, would make one wrong character of each
    // byte.
    for (const auto &[control, name] : names)
        control->setAccessibleName(QString::fromUtf8(name));
    m_digitArrows->setArrowNames(QStringLiteral("桁数を増やす"), QStringLiteral("桁数を減らす"));
    m_preview->setAccessibleDescription(QStringLiteral("新しいファイル名の見本"));

    // A buddy ties a caption to its control for assistive tools. Two captions may share one
    // control: the digits caption and the digit itself both point to the arrows, the start label
    // and its suffix to m_startField.
    const std::pair<QLabel *, QWidget *> buddies[] = {
        {m_newBaseCaption, m_newBaseCheck},        {m_newBaseFieldCaption, m_newBaseField},
        {m_numberingLabel, m_numberingCheck},      {m_positionLabel, m_positionPopup},
        {m_digitsCaption, m_digitArrows},          {m_digitsLabel, m_digitArrows},
        {m_startLabel, m_startField},              {m_startSuffix, m_startField},
        {m_extensionCaption, m_newExtensionCheck}, {m_extensionDot, m_extensionField},
        {m_foldersCaption, m_makeFoldersCheck},    {m_folderNameLabel, m_groupingPopup},
        {m_countUnitLabel, m_folderCountField},    {m_orderLabel, m_orderPopup},
        {m_deleteCaption, m_deleteCheck},          {m_conditionLabel, m_deleteFieldPopup},
        {m_contentLabel, m_deleteTextField},
    };
    for (const auto &[label, control] : buddies)
        label->setBuddy(control);
}

QList<QWidget *> SettingsPanel::tabStops() const
{
    return {m_newBaseCheck,   m_newBaseField,      m_afterNumberField, m_numberingCheck,   m_positionPopup,
            m_digitArrows,    m_startField,        m_newExtensionCheck, m_extensionField,  m_makeFoldersCheck,
            m_groupingPopup,  m_folderCountField,  m_orderPopup,       m_deleteCheck,      m_deleteFieldPopup,
            m_deleteTextField, m_deleteRelationPopup};
}

// Rules are connected first and settingsChanged second, because Qt calls slots in the order of
// connection. Ticking m_newBaseCheck with numbering off sends settingsChanged twice: for
// m_numberingCheck, from within checkChanged, then for the box itself once its rule is done. A
// listener has to cope with such repeats.
void SettingsPanel::wire()
{
    for (QCheckBox *box : {m_newBaseCheck, m_numberingCheck, m_newExtensionCheck, m_makeFoldersCheck, m_deleteCheck}) {
        // toggled also fires when code changes the box, so reset and the numbering switch in
        // checkChanged run the same rules as a click.
        connect(box, &QCheckBox::toggled, this, [this, box] { checkChanged(box); });
        box->installEventFilter(this);
    }
    for (QComboBox *popup : {m_positionPopup, m_groupingPopup, m_orderPopup, m_deleteFieldPopup, m_deleteRelationPopup}) {
        connect(popup, &QComboBox::currentIndexChanged, this, [this, popup] { popupChanged(popup); });
        popup->installEventFilter(this);
    }
    for (QLineEdit *field : {m_newBaseField, m_afterNumberField, m_startField, m_extensionField, m_folderCountField,
                             m_deleteTextField})
        connect(field, &QLineEdit::textChanged, this, [this] { refreshPreview(); });
    connect(m_digitArrows, &UpDownArrows::up, this, [this] { refreshPreview(DigitChange::More); });
    connect(m_digitArrows, &UpDownArrows::down, this, [this] { refreshPreview(DigitChange::Fewer); });

    // Told after the rules above, so the settings read are the panel's.
    for (QCheckBox *box : {m_newBaseCheck, m_numberingCheck, m_newExtensionCheck, m_makeFoldersCheck, m_deleteCheck})
        connect(box, &QCheckBox::toggled, this, &SettingsPanel::settingsChanged);
    for (QComboBox *popup : {m_positionPopup, m_groupingPopup, m_orderPopup, m_deleteFieldPopup, m_deleteRelationPopup})
        connect(popup, &QComboBox::currentIndexChanged, this, &SettingsPanel::settingsChanged);
    for (QLineEdit *field : {m_newBaseField, m_afterNumberField, m_startField, m_extensionField, m_folderCountField,
                             m_deleteTextField})
        connect(field, &QLineEdit::textChanged, this, &SettingsPanel::settingsChanged);
    connect(m_digitArrows, &UpDownArrows::up, this, &SettingsPanel::settingsChanged);
    connect(m_digitArrows, &UpDownArrows::down, this, &SettingsPanel::settingsChanged);
    // QLabel has no clicked signal, so the filter watches for the mouse button instead.
    m_preview->installEventFilter(this);
}

void SettingsPanel::applyOpeningRules()
{
    // The controls were built before wire connected them, so no rule has run yet. Calling the
    // handlers by hand brings the enabled states, the unit label and the sample in line with the
    // opening values.
    for (QCheckBox *box : {m_newBaseCheck, m_numberingCheck, m_newExtensionCheck, m_makeFoldersCheck, m_deleteCheck})
        checkChanged(box);
    for (QComboBox *popup : {m_positionPopup, m_groupingPopup, m_orderPopup, m_deleteFieldPopup, m_deleteRelationPopup})
        popupChanged(popup);
    refreshPreview();
}

RunSettings SettingsPanel::settings() const
{
    RunSettings s;
    s.replaceBase = m_newBaseCheck->isChecked();
    s.newBase = m_newBaseField->text();
    s.afterNumber = m_afterNumberField->text();
    s.numbering = m_numberingCheck->isChecked();
    s.position = static_cast<NumberPosition>(m_positionPopup->currentIndex());
    s.start = leadingNumber(m_startField->text());
    s.digits = m_digits;
    // isEnabledTo leaves the group's own state out. Under setLocked, isEnabled would be false for
    // the field, and settings read during a lock would lose the new extension. What counts here is
    // the state applyPanelState gave the field, not the bare check box.
    s.newExtensionOn = m_extensionField->isEnabledTo(m_settingsGroup);
    s.newExtension = m_extensionField->text();
    s.makeFolders = m_makeFoldersCheck->isChecked();
    s.grouping = static_cast<Grouping>(m_groupingPopup->currentIndex());
    s.count = static_cast<int>(leadingNumber(m_folderCountField->text()));
    s.countAsTyped = m_folderCountField->text();
    s.order = static_cast<FolderOrder>(m_orderPopup->currentIndex());
    s.deleteOn = m_deleteCheck->isChecked();
    s.deleteField = static_cast<DeleteField>(m_deleteFieldPopup->currentIndex());
    s.deleteText = m_deleteTextField->text();
    s.deleteRelation = static_cast<DeleteRelation>(m_deleteRelationPopup->currentIndex());
    return s;
}

void SettingsPanel::reset()
{
    // Boxes and popups that change here emit their signals, so the rules run and settingsChanged
    // goes out while the reset is still under way. Those already at their opening value stay
    // silent.
    for (QCheckBox *box : {m_newBaseCheck, m_numberingCheck, m_newExtensionCheck, m_makeFoldersCheck, m_deleteCheck})
        box->setChecked(false);
    for (QComboBox *popup : {m_positionPopup, m_groupingPopup, m_orderPopup, m_deleteFieldPopup, m_deleteRelationPopup})
        popup->setCurrentIndex(0);
    m_newBaseField->setText(QStringLiteral("名称未設定ファイル"));
    m_afterNumberField->clear();
    m_startField->setText(QStringLiteral("0"));
    m_extensionField->clear();
    m_folderCountField->setText(QStringLiteral("5"));
    m_deleteTextField->clear();
    m_deleteTextField->setEnabled(false);
    // Set directly, as no control holds it. Field changes above drew the sample with the old digit
    // count, so it is drawn once more afterwards.
    m_digits = 1;
    refreshPreview();
}

void SettingsPanel::setLocked(bool locked)
{
    // Qt remembers which children were disabled by themselves, so unlocking the group gives back
    // the states set by applyPanelState instead of enabling everything.
    m_settingsGroup->setEnabled(!locked);
}

void SettingsPanel::focusNewBaseName()
{
    // A disabled field takes no focus and shows no selection.
    if (m_newBaseField->isEnabled()) {
        // With the old name selected, the first character typed replaces it. The test above also
        // fails while the group is locked.
        m_newBaseField->setFocus();
        m_newBaseField->selectAll();
    }
}

// Gathers the five boxes and the two popups that the rules look at, has panelState decide which
// parts are usable, and applies the answer. Nothing is compared with the earlier state, so
// repeated calls with the same choices give the same result. It gives no control the focus; its
// callers do that afterwards.
void SettingsPanel::applyPanelState()
{
    PanelSettings s;
    s.replaceBase = m_newBaseCheck->isChecked();
    s.numbering = m_numberingCheck->isChecked();
    s.newExtension = m_newExtensionCheck->isChecked();
    s.makeFolders = m_makeFoldersCheck->isChecked();
    s.deleteEntries = m_deleteCheck->isChecked();
    s.position = static_cast<NumberPosition>(m_positionPopup->currentIndex());
    s.grouping = static_cast<Grouping>(m_groupingPopup->currentIndex());
    const PanelState p = panelState(s);
    enable(p.nameFields, {m_newBaseField, m_afterNumberField}, {});
    enable(p.numberingCheck, {m_numberingCheck}, {m_numberingLabel});
    enable(p.positionPopup, {m_positionPopup}, {m_positionLabel});
    enable(p.numberControls, {m_digitArrows, m_startField}, {m_digitsCaption, m_digitsLabel, m_startLabel, m_startSuffix});
    enable(p.extensionField, {m_extensionField}, {m_extensionDot});
    enable(p.folderPopups, {m_groupingPopup, m_orderPopup}, {m_folderNameLabel, m_orderLabel});
    enable(p.countField, {m_folderCountField}, {m_countUnitLabel});
    enable(p.deleteControls, {m_deleteFieldPopup, m_deleteTextField, m_deleteRelationPopup},
           {m_conditionLabel, m_contentLabel});
}

// For m_newBaseCheck this method runs nested: if setChecked changes the numbering box, toggled
// calls checkChanged for that box in full before the outer call goes on. Turning renaming off
// turns numbering off too, while switching numbering by itself leaves renaming alone.
void SettingsPanel::checkChanged(QCheckBox *box)
{
    const bool on = box->isChecked();
    // Renaming switches numbering with it; setting the box runs its rule.
    if (box == m_newBaseCheck)
        m_numberingCheck->setChecked(on);
    // Has to come before the focus moves: a field that is still disabled would not take it.
    applyPanelState();
    // Skipped for a key, so the focus stays on the box and the next key goes there as well.
    if (on && box == m_newBaseCheck && !m_changingFromKeyboard)
        m_newBaseField->setFocus();
    if (on && box == m_newExtensionCheck && !m_changingFromKeyboard)
        m_extensionField->setFocus();
    if (box == m_newBaseCheck || box == m_numberingCheck || box == m_newExtensionCheck)
        refreshPreview();
    // Comes last, so when the count field is enabled the focus ends there, even if a line above
    // gave it to another field.
    applyFolderCountRule();
}

void SettingsPanel::popupChanged(QComboBox *popup)
{
    if (popup == m_positionPopup)
        refreshPreview();
    // Set before the folder rule runs, so the unit already suits the new grouping when the count
    // field gets the focus.
    if (popup == m_groupingPopup)
        m_countUnitLabel->setText(countUnit(static_cast<Grouping>(m_groupingPopup->currentIndex()), m_countUnitLabel->text()));
    applyFolderCountRule();
}

void SettingsPanel::applyFolderCountRule()
{
    applyPanelState();
    if (m_folderCountField->isEnabled() && !m_changingFromKeyboard)
        m_folderCountField->setFocus();
}

bool SettingsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_preview) {
        if (event->type() == QEvent::MouseButtonRelease)
            emit sampleClicked();
        return false;
    }
    // With the flag already up, a key is being handled further up the call stack, and the event
    // takes its normal way. Press and release both matter: a check box toggles when Space is
    // released, a popup changes row when an arrow key is pressed.
    if (m_changingFromKeyboard || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    // Handled here, with the flag up; a key the control leaves unaccepted
    // still goes on to its parents.
    const QScopedValueRollback<bool> keyboard(m_changingFromKeyboard, true);
    // Calling event directly bypasses the event filters, so the key doesn't come back here.
    // Signals it sets off run the rules at once, while the flag is still up. Returning true then
    // keeps Qt from delivering the same key a second time.
    watched->event(event);
    return true;
}

void SettingsPanel::refreshPreview(DigitChange change)
{
    // Stepped first, so that the sample and the digits label below show the same count.
    m_digits = stepDigits(m_digits, change);
    PreviewInput in;
    in.replaceBase = m_newBaseCheck->isChecked();
    in.newBase = m_newBaseField->text();
    in.afterNumber = m_afterNumberField->text();
    in.numbering = m_numberingCheck->isChecked();
    in.position = static_cast<NumberPosition>(m_positionPopup->currentIndex());
    in.digits = m_digits;
    // Passed on as typed, where settings turns the same text into a number.
    in.start = m_startField->text();
    in.newExtension = m_newExtensionCheck->isChecked();
    in.extension = m_extensionField->text();
    m_preview->setText(namePreview(in));
    m_digitsLabel->setText(QString::number(m_digits));
}
