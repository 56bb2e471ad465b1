#pragma once

#include <QWidget>

// A pair of small arrow buttons, up above down.
class UpDownArrows : public QWidget
{
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget *parent = nullptr);

signals:
    void up();
    void down();
};
