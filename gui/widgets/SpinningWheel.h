#pragma once

#include <QTimer>
#include <QWidget>

// A small spinning progress wheel; it turns while it is shown.
class SpinningWheel : public QWidget
{
    Q_OBJECT
public:
    explicit SpinningWheel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    QTimer m_turn;
    int m_angle = 0;
};
