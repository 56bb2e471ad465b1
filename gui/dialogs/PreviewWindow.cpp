#include "gui/dialogs/PreviewWindow.h"

#include "core/run/RunPlan.h"
#include "gui/main/MainWindow.h"
#include "gui/main/SettingsPanel.h"
#include "gui/models/RunPlanModel.h"
#include "gui/models/SourceListModel.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/FlatList.h"
#include "gui/widgets/RowColourDelegate.h"
#include "core/platform/NumberFormat.h"

#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

QString countsOf(const RunPlan &plan)
{
    if (!plan.read.ok)
        return QStringLiteral("フォルダを読めません：") + plan.read.reason;
    const QString counts = QStringLiteral("名前の変更：%1　移動：%2　削除：%3　フォルダ：%4　問題：%5")
        .arg(numberText(plan.renamed), numberText(plan.moved), numberText(plan.deleted), numberText(plan.folders),
             numberText(static_cast<std::int64_t>(plan.failures.size())));
    // Only when the run is limited to some rows.
    return plan.leftOut > 0 ? counts + QStringLiteral("　対象外：%1").arg(numberText(plan.leftOut)) : counts;
}

} // namespace

PreviewWindow::PreviewWindow(MainWindow *owner)
    : QWidget(owner, Qt::Window), m_owner(owner), m_model(new RunPlanModel(this))
{
    setObjectName(QStringLiteral("previewWindow"));
    setWindowTitle(QStringLiteral("プレビュー"));
    setPalette(look::lightPalette());
    resize(820, 520);

    m_counts = new QLabel(this);
    m_counts->setObjectName(QStringLiteral("previewCounts"));
    m_counts->setFont(look::font(12, true));
    // A flat list: a plan can hold a million rows.
    m_rows = new FlatList(this);
    m_rows->setObjectName(QStringLiteral("previewRows"));
    m_rows->setModel(m_model);
    m_rows->setItemDelegate(new RowColourDelegate(m_rows));
    m_rows->setAlternatingRowColors(true);
    m_rows->horizontalHeader()->setStretchLastSection(true);
    m_rows->horizontalHeader()->setSectionsClickable(false);
    // Every row as high as a line of names needs.
    QStyleOptionViewItem line;
    line.initFrom(m_rows);
    line.font = m_rows->font();
    line.features = QStyleOptionViewItem::HasDisplay;
    line.text = QStringLiteral("名前.jpg");
    m_rows->setRowHeight(m_rows->style()->sizeFromContents(QStyle::CT_ItemViewItem, &line, {}, m_rows).height());
    for (int column : {RunPlanModel::Name, RunPlanModel::NewName})
        m_rows->setColumnWidth(column, 200);
    m_rows->setColumnWidth(RunPlanModel::Folder, 120);
    m_rows->setColumnWidth(RunPlanModel::Change, 130);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_counts);
    layout->addWidget(m_rows);

    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QStringLiteral("Ctrl+W"))})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    // Once a run starts, the plan is being carried out: it is no longer to come.
    connect(owner, &MainWindow::runStarted, this, &QWidget::close);
    connect(&owner->settingsPanel(), &SettingsPanel::settingsChanged, this, &PreviewWindow::scheduleUpdate);
    // A new listing, a reset or a sort changes the entries or their order.
    connect(&owner->sourceRows(), &QAbstractItemModel::modelReset, this, &PreviewWindow::scheduleUpdate);
    connect(&owner->sourceRows(), &QAbstractItemModel::layoutChanged, this, &PreviewWindow::scheduleUpdate);
    connect(&owner->sourceRows(), &SourceListModel::rowsInRunChanged, this, &PreviewWindow::scheduleUpdate);
    connect(owner, &MainWindow::datesTakenRead, this, &PreviewWindow::scheduleUpdate);
}

void PreviewWindow::showPlan()
{
    if (!isVisible())
        placeOverOwner();
    show();
    raise();
    activateWindow();
    updatePlan();
}

void PreviewWindow::placeOverOwner()
{
    QRect placed(QPoint(), frameGeometry().size());
    placed.moveCenter(m_owner->frameGeometry().center());
    // Title bar and all on the owner's screen, however small.
    if (const QScreen *screen = m_owner->screen()) {
        const QRect area = screen->availableGeometry();
        placed.moveLeft(std::max(area.left(), std::min(placed.left(), area.right() - placed.width() + 1)));
        placed.moveTop(std::max(area.top(), std::min(placed.top(), area.bottom() - placed.height() + 1)));
    }
    move(placed.topLeft());
}

void PreviewWindow::scheduleUpdate()
{
    if (m_updateScheduled || !isVisible())
        return;
    m_updateScheduled = true;
    QTimer::singleShot(0, this, &PreviewWindow::updatePlan);
}

void PreviewWindow::updatePlan()
{
    m_updateScheduled = false;
    // A run in progress changes the folder under the plan; the plan of
    // what is left follows once the run has completed.
    if (m_owner->runInProgress())
        return;
    if (m_working) {
        m_outdated = true;
        return;
    }
    const RunSettings settings = m_owner->runSettings();
    // A plan that deletes or groups by date waits for the dates photos were
    // taken; it follows once they are in.
    if (settings.readsCreationDates() && m_owner->readingDatesTaken()) {
        m_counts->setText(QStringLiteral("撮影日時を読み込んでいます..."));
        look::setTextColour(m_counts, look::black);
        return;
    }
    // The thread works on the rows as they are now, and on copies of the
    // rest: the list and the panel may change while it works.
    auto plan = std::make_shared<RunPlan>();
    m_working = true;
    m_worker.start(
        [plan, rows = m_owner->sourceRows().sharedRows(), settings,
         folder = m_owner->takenFolder()]() mutable { *plan = planRun(std::move(rows), settings, folder); },
        this,
        [this, plan] {
            m_working = false;
            m_counts->setText(countsOf(*plan));
            look::setTextColour(m_counts, plan->read.ok && plan->failures.empty() ? look::black : look::darkRed);
            m_model->setPlan(std::move(*plan));
            if (std::exchange(m_outdated, false))
                updatePlan();
        });
}
