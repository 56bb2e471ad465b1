// Every window under a dark desktop theme: Quillet's own windows (main,
// preview, preferences, about, export) keep their light palette, message
// boxes and menus follow the desktop, and in each every text stands out
// from what it is drawn on by at least 4.5 : 1 (the WCAG's minimum for
// text), selected rows too; only the colours the layout prescribes on the
// main window (its red rows and grey captions) are left as they are.

#include "TestSupport.h"

#include "gui/app/MenuBar.h"
#include "gui/dialogs/AboutWindow.h"
#include "gui/dialogs/ExportWindow.h"
#include "gui/dialogs/PrefWindow.h"
#include "gui/main/MainWindow.h"
#include "gui/widgets/Look.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <cmath>
#include <map>

using namespace testing;

namespace {

// A dark palette as dark themes (qt6ct's "darker", Fusion's dark) give.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230), disabled(127, 127, 127);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor t = g == QPalette::Disabled ? disabled : text;
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::WindowText, t);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, window);
        p.setColor(g, QPalette::Text, t);
        p.setColor(g, QPalette::Button, window);
        p.setColor(g, QPalette::ButtonText, t);
        p.setColor(g, QPalette::Highlight, QColor(42, 130, 218));
        p.setColor(g, QPalette::HighlightedText, QColor(0, 0, 0));
        p.setColor(g, QPalette::Light, QColor(75, 75, 75));
        p.setColor(g, QPalette::Midlight, QColor(65, 65, 65));
        p.setColor(g, QPalette::Mid, QColor(45, 45, 45));
        p.setColor(g, QPalette::Dark, QColor(25, 25, 25));
        p.setColor(g, QPalette::Shadow, QColor(10, 10, 10));
    }
    return p;
}

double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool bearsText(QWidget *w)
{
    if (auto *l = qobject_cast<QLabel *>(w))
        return !l->text().isEmpty();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return !b->text().isEmpty();
    return qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractItemView *>(w)
        || qobject_cast<QHeaderView *>(w) || qobject_cast<QMenuBar *>(w) || qobject_cast<QTextEdit *>(w)
        || qobject_cast<QPlainTextEdit *>(w);
}

// The text and background pairs of every visible, enabled control of
// `window` that shows text, as their palettes give them, under 4.5 : 1;
// `checked` counts the pairs measured.
QStringList faintTexts(QWidget *window, int &checked)
{
    QStringList faint;
    QList<QWidget *> texts = window->findChildren<QWidget *>();
    texts << window;
    if (auto *main = qobject_cast<QMainWindow *>(window))
        texts << main->menuWidget();
    for (QWidget *c : texts) {
        if (!c || !c->isVisible() || !bearsText(c))
            continue;
        const QPalette &p = c->palette();
        // The layout greys the label of a control that is off, as the
        // style greys the control: no contrast is asked of what cannot
        // be used.
        if (!c->isEnabled() || (qobject_cast<QLabel *>(c) && look::textColour(c) == look::grey))
            continue;
        std::vector<std::pair<QPalette::ColorRole, QPalette::ColorRole>> pairs = {
            {c->foregroundRole(), c->backgroundRole()}};
        if (qobject_cast<QAbstractItemView *>(c) || qobject_cast<QTextEdit *>(c) || qobject_cast<QPlainTextEdit *>(c)) {
            pairs.push_back({QPalette::Text, QPalette::Base});
            pairs.push_back({QPalette::Text, QPalette::AlternateBase});
            pairs.push_back({QPalette::HighlightedText, QPalette::Highlight});
        }
        if (qobject_cast<QHeaderView *>(c) || qobject_cast<QComboBox *>(c) || qobject_cast<QMenuBar *>(c))
            pairs.push_back({QPalette::ButtonText, QPalette::Button});
        for (const auto &[fore, back] : pairs) {
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
                ++checked;
                const double ratio = contrast(p.color(g, fore), p.color(g, back));
                if (ratio < 4.5)
                    faint << QStringLiteral("%1 (%2) %3 on %4: %5")
                                 .arg(c->objectName(), QLatin1String(c->metaObject()->className()),
                                      p.color(g, fore).name(), p.color(g, back).name())
                                 .arg(ratio, 0, 'f', 2);
            }
        }
    }
    return faint;
}

// A row as the view draws it: its background (its commonest colour), its
// text (its next commonest: the glyphs' solid strokes outnumber each shade
// their edges blend), and whether a bar of `mark` runs down its left edge.
struct DrawnRow
{
    QColor background;
    QColor text;
    bool marked = false;
};

DrawnRow drawnRow(QAbstractItemView *view, int row, const QColor &mark)
{
    view->scrollTo(view->model()->index(row, 0));
    const QImage shot = view->viewport()->grab().toImage();
    QRect rect;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        rect |= view->visualRect(view->model()->index(row, column));
    rect &= view->viewport()->rect();
    // The left edge is where a mark goes: the text starts further in.
    constexpr int markWidth = 6;
    int markPixels = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        markPixels += QColor(shot.pixel(rect.left() + 1, y)) == mark ? 1 : 0;
    std::map<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left() + markWidth; x <= rect.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xff000000];
    }
    const auto commonest = [&counts](const std::function<bool(QRgb)> &wanted) {
        QRgb best = 0;
        int most = 0;
        for (const auto &[colour, count] : counts) {
            if (count > most && wanted(colour)) {
                best = colour;
                most = count;
            }
        }
        return QColor(best);
    };
    DrawnRow drawn;
    drawn.background = commonest([](QRgb) { return true; });
    drawn.text = commonest([&drawn](QRgb c) { return QColor(c) != drawn.background; });
    drawn.marked = markPixels >= rect.height() / 2;
    return drawn;
}

// The modal dialog the real desktop shows for `show`, once it is up.
void measureMessageBox(const std::function<void()> &show, const std::function<void(QMessageBox *)> &measure)
{
    setDesktop(nullptr);
    QTimer::singleShot(0, [measure] {
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        measure(box);
        box->reject();
        if (box->isVisible())
            box->done(0);
    });
    show();
}

} // namespace

class DarkDesktopTest : public QObject
{
    Q_OBJECT

    FakeDesktop m_desktop;
    App *m_app = nullptr;
    MainWindow *w = nullptr;
    QTemporaryDir m_dirs;

    // The preview, shown with a plan in which one entry would fail: two
    // entries would take the same new name.
    QWidget *showPreview()
    {
        panel(w).newBaseCheck()->setChecked(false);
        panel(w).makeFoldersCheck()->setChecked(false);
        panel(w).deleteCheck()->setChecked(false);
        panel(w).newExtensionCheck()->setChecked(true);
        panel(w).extensionField()->setText(QStringLiteral("txt"));
        m_app->menuBar().previewAction->trigger();
        QWidget *preview = PreviewPage::findWindow();
        if (!preview || !QTest::qWaitForWindowExposed(preview))
            return nullptr;
        const PreviewPage page;
        if (!QTest::qWaitFor([&page] { return page.rowCount() == 3 && page.counts()->text().endsWith(QStringLiteral("問題：1")); }, 20000))
            return nullptr;
        return preview;
    }

private slots:
    void initTestCase()
    {
        // The desktop's theme is dark before the window opens.
        QApplication::setPalette(darkPalette());
        w = startForRuns(m_app, m_desktop);
        QVERIFY(w);
        // A folder taken in and every part of the panel switched on, so
        // that as many texts as can be are black and enabled.
        const QString folder = m_dirs.filePath(QStringLiteral("photos"));
        makeFolder(folder, {{"写真a.jpg", "1"}, {"写真a.png", "22"}, {"写真b.jpg", "333"}});
        testing::takeIn(m_app, m_desktop, folder);
        for (QCheckBox *box : {panel(w).newBaseCheck(), panel(w).newExtensionCheck(), panel(w).makeFoldersCheck(),
                               panel(w).deleteCheck()})
            box->click();
        lists(w).sourceList()->setCurrentIndex(lists(w).sourceList()->model()->index(0, 0));
    }

    void everyTextStandsOut()
    {
        int checked = 0;
        const QStringList faint = faintTexts(w, checked);
        QVERIFY(checked > 60);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));
    }

    // Quillet's other windows keep a light palette of their own too, and
    // every text in them stands out.
    void everyWindowsTextStandsOut_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("preferences") << "preferences";
        QTest::newRow("about") << "about";
        QTest::newRow("export") << "export";
        QTest::newRow("preview") << "preview";
    }

    void everyWindowsTextStandsOut()
    {
        QFETCH(QString, window);
        QWidget *shown = nullptr;
        if (window == QLatin1String("preferences"))
            shown = m_app->prefWindow();
        else if (window == QLatin1String("about"))
            shown = m_app->aboutWindow();
        else if (window == QLatin1String("export"))
            shown = m_app->exportWindow();
        else
            shown = showPreview();
        QVERIFY(shown);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        int checked = 0;
        const QStringList faint = faintTexts(shown, checked);
        shown->hide();
        QVERIFY(checked >= 4);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));
        QCOMPARE(shown->palette().color(QPalette::Window), QColor(239, 239, 239));
    }

    // The about box's link, at rest and under the mouse.
    void theLinkStandsOut()
    {
        QLabel *link = m_app->aboutWindow()->linkLabel;
        const QColor window = link->palette().color(QPalette::Window);
        QVERIFY(contrast(look::textColour(link), window) >= 4.5);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(link, &enter);
        const double underTheMouse = contrast(look::textColour(link), window);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QVERIFY2(underTheMouse >= 4.5, qPrintable(QString::number(underTheMouse)));
    }

    // The preview's rows as drawn, selected or not, failing or not: the
    // failing ones keep their red, which stays on a selected row as a mark.
    void thePreviewsRowsStandOut()
    {
        QWidget *preview = showPreview();
        QVERIFY(preview);
        const PreviewPage page;
        QAbstractItemView *rows = page.rows();
        int failing = -1, fine = -1;
        for (int row = 0; row < page.rowCount(); ++row)
            (page.isRed(row) ? failing : fine) = row;
        QVERIFY(failing >= 0 && fine >= 0);
        const QColor red = rows->model()->index(failing, 0).data(Qt::ForegroundRole).value<QColor>();
        for (const int row : {fine, failing}) {
            for (const bool selected : {false, true}) {
                rows->clearSelection();
                if (selected)
                    rows->selectionModel()->select(rows->model()->index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
                const DrawnRow drawn = drawnRow(rows, row, red);
                const double ratio = contrast(drawn.text, drawn.background);
                QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("row %1%2: %3 on %4: %5")
                                                      .arg(row)
                                                      .arg(selected ? QStringLiteral(", selected") : QString())
                                                      .arg(drawn.text.name(), drawn.background.name())
                                                      .arg(ratio, 0, 'f', 2)));
                if (row == failing)
                    QVERIFY2(selected ? drawn.marked || drawn.text == red : drawn.text == red, qPrintable(drawn.text.name()));
            }
        }
        preview->hide();
    }

    // The confirmation and the failure dialog follow the desktop, their
    // texts and the list of failures readable on it.
    void messageBoxesStandOut_data()
    {
        QTest::addColumn<bool>("failure");
        QTest::newRow("confirmation") << false;
        QTest::newRow("failure dialog") << true;
    }

    void messageBoxesStandOut()
    {
        QFETCH(bool, failure);
        QStringList faint;
        int checked = 0;
        QColor window;
        const auto measure = [&](QMessageBox *box) {
            if (failure) {
                // The list of failures shows too.
                for (QAbstractButton *b : box->buttons()) {
                    if (box->buttonRole(b) == QMessageBox::ActionRole)
                        b->click();
                }
            }
            faint = faintTexts(box, checked);
            window = box->palette().color(QPalette::Window);
        };
        if (failure)
            measureMessageBox([&] { desktop().caution(w, QStringLiteral("処理できなかった項目があります。"),
                                                      QStringLiteral("失敗した項目：1 件"),
                                                      QStringLiteral("a.jpg：アクセス権がありません")); },
                              measure);
        else
            measureMessageBox([&] { desktop().confirm(w, QStringLiteral("変更仕分処理を実行してもよいですか？"),
                                                      QStringLiteral("説明"), QStringLiteral("実行する")); },
                              measure);
        setDesktop(&m_desktop);
        QVERIFY(checked >= 4);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));
        QCOMPARE(window, QColor(53, 53, 53));
    }

    void theWindowIsLightTheLabelsKeepTheirColours()
    {
        QCOMPARE(w->palette().color(QPalette::Window), QColor(239, 239, 239));
        QCOMPARE(lists(w).sourceList()->palette().color(QPalette::Base), QColor(255, 255, 255));
        QCOMPARE(panel(w).preview()->palette().color(QPalette::WindowText), QColor(0, 66, 134));
        QCOMPARE(look::textColour(displayBar(w).folderPathLabel()), look::black);
    }

    void menusFollowTheDesktop()
    {
        QCOMPARE(m_app->menuBar().fileMenu->palette().color(QPalette::Window), QColor(53, 53, 53));
    }

    // A row marked for deletion and selected: its text in the selection's
    // own colour, readable, and its red kept as a mark at its left edge.
    void aSelectedDeletedRowStandsOut()
    {
        panel(w).newBaseCheck()->setChecked(false);
        panel(w).newExtensionCheck()->setChecked(false);
        panel(w).makeFoldersCheck()->setChecked(false);
        panel(w).deleteCheck()->setChecked(true);
        panel(w).deleteFieldPopup()->setCurrentIndex(1);
        panel(w).deleteTextField()->setText(QStringLiteral("png"));
        QVERIFY(runToEnd(w));
        QAbstractItemView *list = lists(w).sourceList();
        int marked = -1;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            if (lists(w).sourceRows()->isMarkedDeleted(row))
                marked = row;
        }
        QVERIFY(marked >= 0);
        list->selectionModel()->select(list->model()->index(marked, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const DrawnRow drawn = drawnRow(list, marked, look::red);
        const double ratio = contrast(drawn.text, drawn.background);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3")
                                              .arg(drawn.text.name(), drawn.background.name())
                                              .arg(ratio, 0, 'f', 2)));
        QVERIFY(drawn.marked);
    }
};

QUILLET_TEST_MAIN(DarkDesktopTest)
#include "test_dark_desktop.moc"
