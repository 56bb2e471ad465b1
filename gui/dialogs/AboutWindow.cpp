#include "gui/dialogs/AboutWindow.h"

#include "gui/app/App.h"
#include "gui/app/MakerSite.h"
#include "gui/platform/Desktop.h"
#include "gui/platform/HelpPages.h"
#include "gui/platform/Pictures.h"
#include "gui/widgets/Look.h"
#include "gui/main/MainWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>

namespace {

class IconCanvas : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawPixmap(0, 0, picture(QStringLiteral("about_icon"))); }
};

// The maker's address: blue, dark cyan under the mouse; a press opens the
// home page shipped with the program.
class LinkText : public QLabel
{
public:
    LinkText(const QString &text, QWidget *parent) : QLabel(text, parent) { look::setTextColour(this, QColor(0, 0, 255)); }

protected:
    void enterEvent(QEnterEvent *) override { look::setTextColour(this, look::darkCyan); }
    void leaveEvent(QEvent *) override { look::setTextColour(this, QColor(0, 0, 255)); }
    void mousePressEvent(QMouseEvent *event) override
    {
        desktop().openUrl(homePageUrl());
        event->accept();
    }
};

} // namespace

AboutWindow::AboutWindow() : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("About Quillet"));
    setPalette(look::lightPalette());
    setFixedSize(500, 338);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    iconCanvas = new IconCanvas(this);
    iconCanvas->setGeometry(179, 22, 143, 174);

    linkLabel = new LinkText(maker::siteAddress, this);
    linkLabel->setGeometry(160, 214, 180, 20);
    linkLabel->setFont(look::font(12));
    linkLabel->setAlignment(Qt::AlignCenter);

    aboutText = look::label(this, this, QRect(10, 248, 480, 70), QStringLiteral("Quillet"), 12, false,
                                Qt::AlignHCenter);
    // The four lines can be taller than the label: kept at its bottom, only
    // the empty first line gives way, never the descenders of the last.
    aboutText->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);

    handOverTimer.setSingleShot(true);
    handOverTimer.setInterval(1500);
    connect(&handOverTimer, &QTimer::timeout, this, &AboutWindow::handOver);
    handOverTimer.start();

    start();
}

void AboutWindow::start()
{
    app()->applyStoredPreferences();
}

void AboutWindow::setAboutText(const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    aboutText->setText(lines);
}

void AboutWindow::handOver()
{
    setWindowTitle(app()->productName + QStringLiteral("について"));
    MainWindow *main = app()->mainWindow();
    main->show();
    main->raise();
    main->activateWindow();
    hide();
    emit handedOver();
}

void AboutWindow::mousePressEvent(QMouseEvent *)
{
    // The start-up window cannot be dismissed early: only the hand-over ends it.
    if (app()->hasMainWindow() && app()->mainWindow()->isVisible())
        hide();
}
