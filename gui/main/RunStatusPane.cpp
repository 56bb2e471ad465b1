/*
 * Builds the pane's widgets at fixed places and turns the window's calls into what they show.
 * Clicks and drops leave as the pane's own signals, with no work done on them here; counts, steps,
 * status and progress come in through the setters. Runs and folder reads share the status line,
 * the bar and the wheel, so showReading remembers what it covers for endReading to bring back.
 * showBusy has to come before showPercent, which changes the bar's numbers without showing it.
 */
#include "gui/main/RunStatusPane.h"

#include "gui/widgets/Controls.h"
#include "gui/widgets/DropZone.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/SpinningWheel.h"
#include "gui/widgets/StepIndicator.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace controls;

namespace {

// Where the pane lies in the window's content area.
const QRect paneArea(740, 10, 400, 215);

// In the order of Counter, whose values index this array and m_counters: Deleted is 3, the last
// caption here. setCount needs the captions again because it writes the label's whole text,
// caption and number.
const QString captions[4] = {QStringLiteral("変更前ファイル数："), QStringLiteral("変更済ファイル数："),
                             QStringLiteral("　作成フォルダ数："), QStringLiteral("　削除ファイル数：")};

} // namespace

RunStatusPane::RunStatusPane(QWidget *root) : QWidget(root)
{
    setObjectName(QStringLiteral("runStatusPane"));
    setGeometry(paneArea);

    m_dropZone = new DropZone(this);
    m_dropZone->setObjectName(QStringLiteral("dropZone"));
    // Rectangles are in the content area's coordinates, as paneArea is, not in the pane's own: 745
    // lies 5 pixels inside the pane, which starts at 740.
    look::place(m_dropZone, root, QRect(745, 20, 150, 150));
    m_dropZone->setAccessibleName(QStringLiteral("フォルダを選択またはドロップ"));
    m_dropZone->setAccessibleDescription(QStringLiteral("フォルダをここへドロップするか、クリックまたはSpaceキーで選択します"));
    connect(m_dropZone, &DropZone::clicked, this, &RunStatusPane::folderAsked);
    connect(m_dropZone, &DropZone::dropObject, this, &RunStatusPane::folderDropped);

    // A child of the drop zone, so setTakingIn disables it too. Across, the two share a middle:
    // 812 + 8 = 820 = 745 + 75.
    m_wheel = new SpinningWheel(m_dropZone);
    m_wheel->setObjectName(QStringLiteral("spinningWheel"));
    look::place(m_wheel, root, QRect(812, 98, 16, 16));
    m_wheel->hide();

    const char *names[4] = {"listedCount", "renamedCount", "foldersMadeCount", "deletedCount"};
    const int counterTops[4] = {17, 44, 72, 100};
    const int separatorTops[4] = {37, 64, 92, 120};
    for (int i = 0; i < 4; ++i) {
        m_counters[i] = look::label(this, root, QRect(906, counterTops[i], 219, 16), captions[i] + QLatin1Char('0'),
                                    12, true, Qt::AlignLeft);
        m_counters[i]->setObjectName(QLatin1String(names[i]));
        separator(this, root, QRect(906, separatorTops[i], 219, 4));
    }

    m_lamps = new StepIndicator(this);
    m_lamps->setObjectName(QStringLiteral("stepLamps"));
    m_wheel->setAccessibleName(QStringLiteral("処理中"));
    look::place(m_lamps, root, QRect(906, 129, 220, 15));

    m_runButton = control<QPushButton>(this, root, QRect(906, 150, 110, 22), 12, true);
    m_runButton->setText(QStringLiteral("変更仕分処理"));
    m_runButton->setObjectName(QStringLiteral("runButton"));
    m_runButton->setAccessibleName(QStringLiteral("変更仕分処理を実行する"));
    m_runButton->setEnabled(false);
    connect(m_runButton, &QPushButton::clicked, this, &RunStatusPane::runAsked);
    m_resetButton = control<QPushButton>(this, root, QRect(1015, 150, 110, 22), 12, true);
    m_resetButton->setText(QStringLiteral("リセット"));
    m_resetButton->setObjectName(QStringLiteral("resetButton"));
    m_resetButton->setAccessibleName(QStringLiteral("一覧と設定をリセットする"));
    // Return presses a button that has the focus, as Space does.
    for (QPushButton *button : {m_runButton, m_resetButton})
        button->setAutoDefault(true);
    connect(m_resetButton, &QPushButton::clicked, this, &RunStatusPane::resetAsked);

    m_status = look::label(this, root, QRect(756, 180, 369, 20), QStringLiteral("ステータス：停止"), 12, true, Qt::AlignLeft);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setAccessibleName(QStringLiteral("処理の進み具合"));
    look::place(m_progress, root, QRect(756, 203, 369, 20));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->hide();
}

void RunStatusPane::setCount(Counter counter, const QString &number)
{
    const int i = static_cast<int>(counter);
    m_counters[i]->setText(captions[i] + number);
}

void RunStatusPane::setStep(int step)
{
    m_lamps->setStep(step);
}

void RunStatusPane::setStatus(const QString &text, const QString &whole)
{
    // Written only when it changes: a run shows its status often.
    if (m_status->text() != text)
        m_status->setText(text);
    if (m_status->toolTip() != whole)
        m_status->setToolTip(whole);
}

void RunStatusPane::setStatusColour(const QColor &colour)
{
    look::setTextColour(m_status, colour);
}

void RunStatusPane::showBusy()
{
    // A range from 0 to 0 makes QProgressBar show movement instead of a share. It also undoes the
    // 0 to 100 range left by an earlier showPercent, as hideProgress doesn't touch the range.
    m_progress->setRange(0, 0);
    m_progress->show();
    m_wheel->show();
}

void RunStatusPane::showPercent(int percent)
{
    if (m_progress->maximum() != 100)
        m_progress->setRange(0, 100);
    if (m_progress->value() != percent)
        m_progress->setValue(percent);
}

void RunStatusPane::hideProgress()
{
    m_progress->hide();
    m_wheel->hide();
}

void RunStatusPane::showReading(const QString &status)
{
    // The first call of a read saves the status and the drop state. Saving again on a later call
    // would store the reading text itself, and endReading would put that back.
    if (!m_reading) {
        m_reading = true;
        m_statusBeforeReading = m_status->text();
        m_dropStateBeforeReading = m_dropZone->dropStatus();
        setDropState(DropState::Running);
        showBusy();
    }
    setStatus(status);
}

void RunStatusPane::endReading()
{
    // With no read under way, going on would hide a run's bar and wheel and write back a stale
    // status.
    if (!m_reading)
        return;
    m_reading = false;
    hideProgress();
    setStatus(m_statusBeforeReading);
    m_dropZone->setDropStatus(m_dropStateBeforeReading);
}

void RunStatusPane::setDropState(DropState state)
{
    // The enumerators' numbers reach the drop zone as they are, so renumbering DropState changes
    // what it shows.
    m_dropZone->setDropStatus(static_cast<int>(state));
}

void RunStatusPane::setTakingIn(bool on)
{
    m_dropZone->setEnabled(on);
}

void RunStatusPane::setRunEnabled(bool on)
{
    m_runButton->setEnabled(on);
}

void RunStatusPane::setResetEnabled(bool on)
{
    m_resetButton->setEnabled(on);
}

QList<QWidget *> RunStatusPane::tabStops() const
{
    return {m_dropZone, m_runButton, m_resetButton};
}
