#pragma once

#include <QWidget>

class QToolButton;

// A pair of small arrow buttons, up above down. With the focus (from Tab)
// the Up and Down keys press them.
class UpDownArrows : public QWidget
{
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget *parent = nullptr);

    // What a screen reader calls the two arrows.
    void setArrowNames(const QString &up, const QString &down);

signals:
    void up();
    void down();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QToolButton *m_up;
    QToolButton *m_down;
    QWidget *m_focusFrame;
};
