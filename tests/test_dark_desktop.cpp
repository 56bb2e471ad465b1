// The main window under a dark desktop theme: it keeps its own light
// palette, so every text stands out from what it is drawn on by at least
// 4.5 : 1 (the WCAG's minimum for text); menus and dialogs follow the
// desktop.

#include "TestSupport.h"

#include "gui/app/MenuBar.h"
#include "gui/dialogs/PrefWindow.h"
#include "gui/main/MainWindow.h"
#include "gui/widgets/Look.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>

#include <cmath>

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
        || qobject_cast<QHeaderView *>(w) || qobject_cast<QMenuBar *>(w);
}

} // namespace

class DarkDesktopTest : public QObject
{
    Q_OBJECT

    FakeDesktop m_desktop;
    App *m_app = nullptr;
    MainWindow *w = nullptr;
    QTemporaryDir m_dirs;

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
        makeFolder(folder, {{"a.jpg", "1"}, {"b.jpg", "22"}});
        testing::takeIn(m_app, m_desktop, folder);
        for (QCheckBox *box : {panel(w).newBaseCheck(), panel(w).newExtensionCheck(), panel(w).makeFoldersCheck(),
                               panel(w).deleteCheck()})
            box->click();
        lists(w).sourceList()->setCurrentIndex(lists(w).sourceList()->model()->index(0, 0));
    }

    void everyTextStandsOut()
    {
        QStringList faint;
        int checked = 0;
        QList<QWidget *> texts = w->findChildren<QWidget *>();
        texts << w->menuWidget();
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
            if (qobject_cast<QAbstractItemView *>(c)) {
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
        QVERIFY(checked > 60);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));
    }

    void theWindowIsLightTheLabelsKeepTheirColours()
    {
        QCOMPARE(w->palette().color(QPalette::Window), QColor(239, 239, 239));
        QCOMPARE(lists(w).sourceList()->palette().color(QPalette::Base), QColor(255, 255, 255));
        QCOMPARE(panel(w).preview()->palette().color(QPalette::WindowText), QColor(0, 66, 134));
        QCOMPARE(look::textColour(displayBar(w).folderPathLabel()), look::black);
    }

    void menusAndDialogsFollowTheDesktop()
    {
        QCOMPARE(m_app->menuBar().fileMenu->palette().color(QPalette::Window), QColor(53, 53, 53));
        QCOMPARE(m_app->prefWindow()->palette().color(QPalette::Window), QColor(53, 53, 53));
    }
};

QUILLET_TEST_MAIN(DarkDesktopTest)
#include "test_dark_desktop.moc"
