/*
 * Shows the preferences and carries them between the controls and App. At a showing, start copies
 * App's values into the controls; keepChoices reads them back, updates App and writes the
 * preferences file. Until then nothing outside the dialog changes, so dropping the choices takes
 * no more than hiding it.
 */
#include "gui/dialogs/PrefWindow.h"

#include "gui/app/App.h"
#include "core/prefs/PrefValue.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/Look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

PrefWindow::PrefWindow() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("初期設定"));
    setPalette(look::lightPalette());
    // With no parent window, the dialog blocks input to all the program's other windows while it
    // is shown.
    setModal(true);
    setFixedSize(300, 214);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    const QString texts[3] = {QStringLiteral("ダイアログ表示："), QStringLiteral("完了後："), QStringLiteral("処理速度：")};
    const int labelTops[3] = {21, 48, 76};
    for (int i = 0; i < 3; ++i)
        captions[i] = look::label(this, this, QRect(34, labelTops[i], 110, 20), texts[i], 12, true, Qt::AlignRight);

    const QString checks[2] = {QStringLiteral("常に表示"), QStringLiteral("フォルダを開く")};
    const int checkTops[2] = {20, 47};
    for (int i = 0; i < 2; ++i) {
        prefChecks[i] = new QCheckBox(checks[i], this);
        prefChecks[i]->setGeometry(144, checkTops[i], 120, 20);
        prefChecks[i]->setFont(look::font(12, true));
    }

    speedPopup = new QComboBox(this);
    // The position in this list is the speed itself: 0 slow, 1 standard, 2 fast. start and
    // keepChoices pass the index on as it is, so a new order here would change what stored speeds
    // mean.
    speedPopup->addItems({QStringLiteral("低速"), QStringLiteral("標準"), QStringLiteral("高速")});
    speedPopup->setGeometry(144, 75, 106, 20);

    const QString listTexts[2] = {QStringLiteral("作成日："), QStringLiteral("ファイル名順：")};
    for (int i = 0; i < 2; ++i)
        listCaptions[i] = look::label(this, this, QRect(34, 104 + 27 * i, 110, 20), listTexts[i], 12, true, Qt::AlignRight);
    dateTakenCheck = new QCheckBox(QStringLiteral("撮影日時を使う"), this);
    naturalOrderCheck = new QCheckBox(QStringLiteral("自然順で並べる"), this);
    for (QCheckBox *check : {dateTakenCheck, naturalOrderCheck}) {
        // Each box sits one pixel above its caption: 103 beside 104, and 130 beside 131 (104 +
        // 27).
        check->setGeometry(144, check == dateTakenCheck ? 103 : 130, 140, 20);
        check->setFont(look::font(12, true));
    }
    dateTakenCheck->setToolTip(QStringLiteral("写真や動画の作成日に、ファイルに記録された撮影日時を使います"));
    naturalOrderCheck->setToolTip(QStringLiteral("ファイル名の中の数字を数として比べます（scan2 が scan10 の前）"));

    prefButtons[0] = controls::dialogButton(this, QStringLiteral("キャンセル"), QRect(72, 174, 100, 20));
    prefButtons[1] = controls::dialogButton(this, QStringLiteral("閉じる"), QRect(180, 174, 100, 20));
    connect(prefButtons[0], &QPushButton::clicked, this, &PrefWindow::dropChoices);
    connect(prefButtons[1], &QPushButton::clicked, this, &PrefWindow::keepChoices);
}

void PrefWindow::showEvent(QShowEvent *)
{
    start();
}

void PrefWindow::start()
{
    App *a = app();
    prefChecks[0]->setChecked(a->showDialogs);
    prefChecks[1]->setChecked(a->openFolderAfterRun);
    speedPopup->setCurrentIndex(a->runSpeed);
    dateTakenCheck->setChecked(a->listPreferences.useDateTaken);
    naturalOrderCheck->setChecked(a->listPreferences.naturalOrder);
}

void PrefWindow::keepChoices()
{
    App *a = app();
    PrefValue v;
    v.showDialogs = prefChecks[0]->isChecked();
    v.openFolder = prefChecks[1]->isChecked();
    // A combo box with no entry selected gives -1, so the index goes through knownSpeed before it
    // is used as a speed.
    v.timerSpeed = PrefValue::knownSpeed(speedPopup->currentIndex());
    // App takes its values from v, so the running program and the stored text get the same speed,
    // the one knownSpeed returned.
    a->showDialogs = v.showDialogs;
    a->openFolderAfterRun = v.openFolder;
    a->runSpeed = v.timerSpeed;
    a->preferencesFile().setValue(PrefValue::name, v.format());
    ListPreferences listing;
    listing.useDateTaken = dateTakenCheck->isChecked();
    listing.naturalOrder = naturalOrderCheck->isChecked();
    listing.write(a->preferencesFile());
    hide();
    // Unlike the three values above, the listing choices are handed over by a call to App, after
    // they are written and the dialog is hidden.
    a->setListPreferences(listing);
}

// There is nothing to restore: App was not touched, and the next showing fills the controls again.
void PrefWindow::dropChoices()
{
    hide();
}
