#pragma once

#include <QWidget>

// The bar between the two lists: a raised strip with a three-dot grip.
// Dragging it reports the press position and each move, in its own
// coordinates; the window moves the lists. With the focus (from Tab) the
// Left and Right keys move it as a short drag would.
class SplitterBar : public QWidget
{
    Q_OBJECT
public:
    explicit SplitterBar(QWidget *parent = nullptr);

signals:
    void mouseDown(int x);
    void mouseDrag(int x);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
