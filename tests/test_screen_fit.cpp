// The main window on screens of several sizes: centred and unchanged where
// it fits, inside the screen and scrolling where it does not. Each function
// runs on a screen of its own (see CMakeLists.txt).

#include "TestSupport.h"

#include "gui/main/MainWindow.h"
#include "gui/main/SettingsPanel.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

using namespace testing;

class ScreenFitTest : public QObject
{
    Q_OBJECT

    FakeDesktop m_desktop;
    App *m_app = nullptr;
    MainWindow *w = nullptr;

    QRect available() const { return w->screen()->availableGeometry(); }

private slots:
    void init()
    {
        w = startForRuns(m_app, m_desktop);
        QVERIFY(w);
    }

    void cleanup()
    {
        delete m_app;
        m_app = nullptr;
    }

    // 1366 x 768: the window as it always was.
    void fitsAsItIs()
    {
        QVERIFY(available().width() >= 1366);
        QVERIFY(!qobject_cast<QScrollArea *>(w->centralWidget()));
        QCOMPARE(w->centralWidget()->size(), QSize(1160, 677));
        QVERIFY(available().contains(w->frameGeometry()));
        // Centred, as before.
        const QPoint offCentre = w->geometry().center() - available().center();
        QVERIFY2(std::abs(offCentre.x()) <= 2 && std::abs(offCentre.y()) <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    }

    // 1024 x 600: the window is as large as the screen allows, inside it, and
    // every control can be brought into view.
    void scrollsOnASmallScreen()
    {
        QVERIFY(available().width() < 1160);
        auto *scroll = qobject_cast<QScrollArea *>(w->centralWidget());
        QVERIFY(scroll);
        QWidget *content = scroll->widget();
        QCOMPARE(content->size(), QSize(1160, 677));
        QVERIFY2(available().contains(w->frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                .arg(w->frameGeometry().x())
                                .arg(w->frameGeometry().y())
                                .arg(w->frameGeometry().width())
                                .arg(w->frameGeometry().height())));
        QCOMPARE(w->frameGeometry().topLeft(), available().topLeft());
        QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);

        // The window opens with the focus where it would without scrolling.
        QCOMPARE(QApplication::focusWidget(), runStatus(w).dropZone());
        // Tab goes on in the same order (the run button waits for a folder).
        QTest::keyClick(runStatus(w).dropZone(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), runStatus(w).resetButton());
        QTest::keyClick(runStatus(w).resetButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), panel(w).newBaseCheck());
        // The controls keep their places in the content.
        QCOMPARE(runStatus(w).dropZone()->mapTo(content, QPoint(0, 0)), QPoint(745, 20));

        // The focus brings each control into view, the last one too.
        for (QWidget *c : w->findChild<SettingsPanel *>()->tabStops()) {
            c->setEnabled(true);
            c->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), c);
            const QRect shown(c->mapTo(scroll->viewport(), QPoint(0, 0)), c->size());
            QVERIFY2(scroll->viewport()->rect().contains(shown),
                     qPrintable(QStringLiteral("%1 at %2,%3 in %4x%5, scrolled %6,%7")
                                    .arg(c->objectName())
                                    .arg(shown.x())
                                    .arg(shown.y())
                                    .arg(scroll->viewport()->width())
                                    .arg(scroll->viewport()->height())
                                    .arg(scroll->horizontalScrollBar()->value())
                                    .arg(scroll->verticalScrollBar()->value())));
        }
        QCOMPARE(QApplication::focusWidget(), panel(w).deleteRelationPopup());
    }

    // 1366 x 768 at scale 1.5: the window scrolls, and opens on the column
    // that starts a job, not on the lists: the drop zone, the run button,
    // and the settings' first controls are in view, the column as wide as
    // it is.
    void opensOnTheJobColumn()
    {
        auto *scroll = qobject_cast<QScrollArea *>(w->centralWidget());
        QVERIFY(scroll);
        QVERIFY(available().contains(w->frameGeometry()));
        const auto shown = [scroll](QWidget *c) { return QRect(c->mapTo(scroll->viewport(), QPoint(0, 0)), c->size()); };
        const QRect view = scroll->viewport()->rect();
        QWidget *const first[] = {runStatus(w).dropZone(), runStatus(w).runButton(), runStatus(w).resetButton(),
                                  panel(w).newBaseCheck(), panel(w).newBaseField()};
        for (QWidget *c : first)
            QVERIFY2(view.contains(shown(c)), qPrintable(QStringLiteral("%1 at %2,%3 in %4x%5")
                                                             .arg(c->objectName())
                                                             .arg(shown(c).x())
                                                             .arg(shown(c).y())
                                                             .arg(view.width())
                                                             .arg(view.height())));
        for (QWidget *c : w->findChild<SettingsPanel *>()->tabStops())
            QVERIFY2(shown(c).left() >= view.left() && shown(c).right() <= view.right(), qPrintable(c->objectName()));
        QCOMPARE(QApplication::focusWidget(), runStatus(w).dropZone());
    }
};

QUILLET_TEST_MAIN(ScreenFitTest)
#include "test_screen_fit.moc"
