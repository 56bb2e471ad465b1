#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

// The about box, which is also the start-up window: after 1.5 seconds it
// hands over to the main window, once.
class AboutWindow : public QWidget
{
    Q_OBJECT
public:
    AboutWindow();

    // Shows a text whose lines are separated by carriage returns.
    void setAboutText(const QString &text);

    // The hand-over to the main window.
    void handOver();

    QWidget *iconCanvas;
    QLabel *linkLabel;
    QLabel *aboutText;
    QTimer handOverTimer;

signals:
    // The main window is on show.
    void handedOver();

protected:
    void mousePressEvent(QMouseEvent *) override;

private:
    void start();
};
