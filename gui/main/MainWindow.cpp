#include "gui/main/MainWindow.h"

#include "gui/app/App.h"
#include "gui/app/MenuBar.h"
#include "gui/widgets/DropZone.h"
#include "core/job/FolderIntake.h"
#include "gui/widgets/RowColourDelegate.h"
#include "gui/models/SourceListModel.h"
#include "gui/platform/Desktop.h"
#include "core/platform/NumberFormat.h"
#include "gui/widgets/StepIndicator.h"
#include "gui/widgets/CharacterLimit.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/SpinningWheel.h"
#include "gui/widgets/UpDownArrows.h"
#include "gui/models/DirTreeModel.h"
#include "gui/widgets/DirViewList.h"
#include "gui/widgets/SplitterBar.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

namespace {

template <typename Control>
Control *control(QWidget *parent, QWidget *root, const QRect &rect, int points = 12, bool bold = false)
{
    auto *c = new Control(parent);
    look::place(c, root, rect);
    c->setFont(look::font(points, bold));
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

QComboBox *popup(QWidget *parent, QWidget *root, const QRect &rect, const QStringList &items, bool enabled)
{
    auto *p = control<QComboBox>(parent, root, rect);
    p->addItems(items);
    p->setEnabled(enabled);
    return p;
}

QCheckBox *checkBox(QWidget *parent, QWidget *root, const QRect &rect, const QString &caption)
{
    auto *c = control<QCheckBox>(parent, root, rect, 12, true);
    c->setText(caption);
    return c;
}

QLineEdit *field(QWidget *parent, QWidget *root, const QRect &rect, const QString &text, bool enabled,
                 qsizetype maxCharacters = 0)
{
    auto *f = control<QLineEdit>(parent, root, rect);
    f->setText(text);
    f->setEnabled(enabled);
    f->setFocusPolicy(Qt::StrongFocus);
    if (maxCharacters > 0)
        f->setValidator(new CharacterLimit(maxCharacters, f));
    return f;
}

QFrame *separator(QWidget *parent, QWidget *root, const QRect &rect)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    look::place(line, root, rect);
    return line;
}

QGroupBox *group(QWidget *root, const QRect &rect)
{
    auto *g = new QGroupBox(root);
    g->setGeometry(rect);
    g->setFont(look::font(10));
    return g;
}

void setUpList(QTreeView *list, const QString &widths, bool userResizable)
{
    list->setFont(look::font(12));
    list->header()->setFont(look::font(12));
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    list->header()->setSectionsClickable(false);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setFocusPolicy(Qt::ClickFocus);
    look::setColumnWidths(list, widths, userResizable);
}

} // namespace

MainWindow::MainWindow(MenuBar *menuBar)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_menu(menuBar),
      m_beforeRows(new SourceListModel(this))
{
    setWindowTitle(QStringLiteral("Quillet"));
    setMenuBar(menuBar->bar());
    auto *root = new QWidget(this);
    root->setFixedSize(1160, 677);
    setCentralWidget(root);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    buildLists(root);
    buildDisplayBar(root);
    buildRunArea(root);
    buildSettings(root);
    setTabOrder();
    wireControls();
    openControls();

    for (QTimer *timer : stepTimers())
        connect(timer, &QTimer::timeout, this, &MainWindow::runTick);

    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void MainWindow::buildLists(QWidget *root)
{
    BeforeList = new QTreeView(root);
    BeforeList->setGeometry(20, 20, 349, 550);
    BeforeList->setModel(m_beforeRows);
    BeforeList->setItemDelegate(new RowColourDelegate(BeforeList));
    setUpList(BeforeList, QStringLiteral("*,0,0,0,0,0"), false);

    AfterList = new DirViewList(root);
    AfterList->setGeometry(379, 20, 349, 550);
    setUpList(AfterList, QStringLiteral("*,0,0,0,0,100"), true);
    AfterList->setRootIsDecorated(true);

    // Created after both lists, so it lies over their touching edges.
    DragCanvas = new SplitterBar(root);
    DragCanvas->setGeometry(368, 20, 12, 550);
}

void MainWindow::buildDisplayBar(QWidget *root)
{
    MenuGroup[2] = group(root, QRect(20, 582, 708, 75));
    QWidget *g = MenuGroup[2];
    cText[12] = look::label(g, root, QRect(27, 599, 90, 16), QStringLiteral("表示："), 12, true, Qt::AlignRight, look::grey);
    SortPopup[0] = popup(g, root, QRect(120, 597, 250, 20),
                         {QStringLiteral("ファイル名"), QStringLiteral("ファイル名+拡張子"),
                          QStringLiteral("ファイル名+ファイルサイズ"), QStringLiteral("ファイル名+作成日")},
                         false);
    cText[13] = look::label(g, root, QRect(369, 599, 63, 16), QStringLiteral("ソート："), 12, true, Qt::AlignRight, look::grey);
    SortPopup[1] = popup(g, root, QRect(432, 597, 140, 20),
                         {QStringLiteral("ファイル名"), QStringLiteral("拡張子"), QStringLiteral("ファイルサイズ"),
                          QStringLiteral("作成日")},
                         false);
    SortPopup[2] = popup(g, root, QRect(577, 597, 140, 20), {QStringLiteral("昇順"), QStringLiteral("降順")}, false);
    TotalText[0] = look::label(g, root, QRect(33, 628, 682, 16), QStringLiteral("フォルダパス：-"), 12, true, Qt::AlignLeft, look::grey);
}

void MainWindow::buildRunArea(QWidget *root)
{
    DropCanvas = new DropZone(root);
    DropCanvas->setGeometry(745, 20, 150, 150);
    connect(DropCanvas, &DropZone::mouseDown, this, &MainWindow::chooseFolder);
    connect(DropCanvas, &DropZone::dropObject, this, &MainWindow::takeDrop);

    StatusWheel = new SpinningWheel(DropCanvas);
    look::place(StatusWheel, root, QRect(812, 98, 16, 16));
    StatusWheel->hide();

    const QString counters[4] = {QStringLiteral("変更前ファイル数：0"), QStringLiteral("変更済ファイル数：0"),
                                 QStringLiteral("　作成フォルダ数：0"), QStringLiteral("　削除ファイル数：0")};
    const int counterTops[4] = {17, 44, 72, 100};
    const int sepaTops[4] = {37, 64, 92, 120};
    for (int i = 0; i < 4; ++i) {
        TotalText[i + 1] = look::label(root, root, QRect(906, counterTops[i], 219, 16), counters[i], 12, true, Qt::AlignLeft);
        Sepa[i] = separator(root, root, QRect(906, sepaTops[i], 219, 4));
    }

    StepCanvas = new StepIndicator(root);
    StepCanvas->setGeometry(906, 129, 220, 15);

    const QString buttons[2] = {QStringLiteral("変更仕分処理"), QStringLiteral("リセット")};
    const int buttonLefts[2] = {906, 1015};
    for (int i = 0; i < 2; ++i) {
        ReNameButton[i] = control<QPushButton>(root, root, QRect(buttonLefts[i], 150, 110, 22), 12, true);
        ReNameButton[i]->setText(buttons[i]);
        connect(ReNameButton[i], &QPushButton::clicked, this, [this, i] { i == 0 ? startRun() : resetJob(); });
    }
    ReNameButton[0]->setEnabled(false);

    StatusLabel = look::label(root, root, QRect(756, 180, 369, 20), QStringLiteral("ステータス：停止"), 12, true, Qt::AlignLeft);
    StatusBar = new QProgressBar(root);
    StatusBar->setGeometry(756, 203, 369, 20);
    StatusBar->setRange(0, 0);
    StatusBar->setTextVisible(false);
    StatusBar->hide();
}

void MainWindow::buildSettings(QWidget *root)
{
    MenuGroup[0] = group(root, QRect(740, 228, 400, 38));
    fNameText = look::label(MenuGroup[0], root, QRect(749, 239, 382, 18), QStringLiteral("0.xxx"), 14, true,
                            Qt::AlignHCenter, QColor(0, 66, 134));
    fNameText->setWordWrap(true);

    MenuGroup[1] = group(root, QRect(740, 275, 400, 382));
    QWidget *g = MenuGroup[1];
    const auto caption = [&](const QRect &rect, const QString &text, Qt::Alignment align, bool greyed) {
        return look::label(g, root, rect, text, 12, true, align, greyed ? look::grey : look::black);
    };

    tText[0] = caption(QRect(750, 291, 90, 16), QStringLiteral("ファイル名："), Qt::AlignRight, false);
    MenuCheck[0] = checkBox(g, root, QRect(840, 290, 75, 20), QStringLiteral("変更する"));
    tText[1] = caption(QRect(750, 320, 90, 16), QStringLiteral("新ファイル名："), Qt::AlignRight, false);
    NameField[0] = field(g, root, QRect(840, 317, 140, 22), QStringLiteral("名称未設定ファイル"), true);
    NameField[1] = field(g, root, QRect(985, 317, 140, 22), QString(), true);
    Sepa[4] = separator(g, root, QRect(756, 349, 369, 4));

    cText[0] = caption(QRect(750, 364, 90, 16), QStringLiteral("ナンバリング："), Qt::AlignRight, false);
    MenuCheck[1] = checkBox(g, root, QRect(840, 362, 75, 20), QStringLiteral("する"));
    cText[1] = caption(QRect(918, 364, 65, 16), QStringLiteral("位置："), Qt::AlignRight, true);
    MenuPopup[0] = popup(g, root, QRect(985, 362, 140, 20),
                         {QStringLiteral("ファイル名の前"), QStringLiteral("ファイル名の後")}, false);
    cText[2] = caption(QRect(750, 394, 90, 16), QStringLiteral("桁数："), Qt::AlignRight, true);
    cText[3] = caption(QRect(840, 394, 16, 16), QStringLiteral("1"), Qt::AlignLeft, true);
    KetaArrows = new UpDownArrows(g);
    look::place(KetaArrows, root, QRect(857, 392, 13, 23));
    KetaArrows->setEnabled(false);
    cText[4] = caption(QRect(918, 394, 65, 16), QStringLiteral("スタート："), Qt::AlignRight, true);
    NameField[2] = field(g, root, QRect(985, 392, 50, 22), QStringLiteral("0"), false, 5);
    cText[5] = caption(QRect(1042, 394, 35, 16), QStringLiteral("番〜"), Qt::AlignLeft, true);
    Sepa[5] = separator(g, root, QRect(756, 423, 369, 4));

    tText[2] = caption(QRect(750, 438, 90, 16), QStringLiteral("拡張子："), Qt::AlignRight, false);
    MenuCheck[2] = checkBox(g, root, QRect(840, 437, 75, 20), QStringLiteral("変更する"));
    cText[6] = caption(QRect(967, 438, 13, 16), QStringLiteral("."), Qt::AlignRight, true);
    NameField[3] = field(g, root, QRect(985, 436, 50, 22), QString(), false);
    Sepa[6] = separator(g, root, QRect(756, 467, 369, 4));

    tText[3] = caption(QRect(750, 482, 90, 16), QStringLiteral("フォルダ："), Qt::AlignRight, false);
    MenuCheck[3] = checkBox(g, root, QRect(840, 481, 75, 20), QStringLiteral("作成する"));
    cText[7] = caption(QRect(750, 511, 90, 16), QStringLiteral("フォルダ名："), Qt::AlignRight, true);
    MenuPopup[1] = popup(g, root, QRect(841, 509, 140, 20),
                         {QStringLiteral("ファイル名"), QStringLiteral("拡張子"), QStringLiteral("作成日"),
                          QStringLiteral("指定数")},
                         false);
    NameField[4] = field(g, root, QRect(985, 509, 50, 22), QStringLiteral("5"), false, 5);
    cText[8] = caption(QRect(1042, 511, 40, 16), QStringLiteral("文字"), Qt::AlignLeft, true);
    cText[9] = caption(QRect(750, 541, 90, 16), QStringLiteral("作成順序："), Qt::AlignRight, true);
    MenuPopup[2] = popup(g, root, QRect(840, 537, 285, 20),
                         {QStringLiteral("ファイル名変更後にフォルダへ移動"), QStringLiteral("フォルダ毎にファイル名を変更")},
                         false);
    Sepa[7] = separator(g, root, QRect(756, 572, 369, 4));

    tText[4] = caption(QRect(750, 587, 90, 16), QStringLiteral("削除："), Qt::AlignRight, false);
    MenuCheck[4] = checkBox(g, root, QRect(840, 586, 75, 20), QStringLiteral("削除する"));
    cText[10] = caption(QRect(918, 587, 65, 16), QStringLiteral("条件："), Qt::AlignRight, true);
    MenuPopup[3] = popup(g, root, QRect(985, 586, 140, 20),
                         {QStringLiteral("ファイル名"), QStringLiteral("拡張子"), QStringLiteral("作成日")}, false);
    cText[11] = caption(QRect(750, 620, 90, 16), QStringLiteral("内容："), Qt::AlignRight, true);
    NameField[5] = field(g, root, QRect(840, 617, 140, 22), QString(), false);
    MenuPopup[4] = popup(g, root, QRect(985, 616, 140, 20),
                         {QStringLiteral("のファイル"), QStringLiteral("意外"), QStringLiteral("を含む"),
                          QStringLiteral("を含まない")},
                         false);
}

void MainWindow::wireControls()
{
    for (int i = 0; i < 5; ++i) {
        connect(MenuCheck[i], &QCheckBox::toggled, this, [this, i] { settingCheckChanged(i); });
        connect(MenuPopup[i], &QComboBox::currentIndexChanged, this,
                [this, i] { settingPopupChanged(i); });
    }
    for (QLineEdit *field : NameField)
        connect(field, &QLineEdit::textChanged, this, [this] { refreshPreview(); });
    connect(KetaArrows, &UpDownArrows::up, this, [this] { refreshPreview(DigitChange::More); });
    connect(KetaArrows, &UpDownArrows::down, this, [this] { refreshPreview(DigitChange::Fewer); });
    for (int i = 0; i < 3; ++i)
        connect(SortPopup[i], &QComboBox::currentIndexChanged, this, [this, i] { SortPopup_Change(i); });
    connect(DragCanvas, &SplitterBar::mouseDown, this, &MainWindow::DragCanvas_MouseDown);
    connect(DragCanvas, &SplitterBar::mouseDrag, this, &MainWindow::DragCanvas_MouseDrag);
}

// Each settings control applies its rule once when the window opens, so the
// panel starts in the state its values call for.
void MainWindow::openControls()
{
    for (int i = 0; i < 5; ++i)
        settingCheckChanged(i);
    for (int i = 0; i < 5; ++i)
        settingPopupChanged(i);
    refreshPreview();
}

void MainWindow::setTabOrder()
{
    const int order[6] = {0, 1, 3, 5, 2, 4};
    for (int i = 0; i + 1 < 6; ++i)
        QWidget::setTabOrder(NameField[order[i]], NameField[order[i + 1]]);
}


void MainWindow::closeEvent(QCloseEvent *event)
{
    // The window has no close box; a close asked by the desktop is a quit.
    event->ignore();
    app()->quit();
}
