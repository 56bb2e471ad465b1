#pragma once

#include <QObject>

class SplitterBar;
class QWidget;

// Dragging the bar between the two lists widens one and narrows the other.
class ListSplitter : public QObject
{
    Q_OBJECT
public:
    ListSplitter(QWidget *before, SplitterBar *bar, QWidget *after);

private:
    void dragged(int x);

    QWidget *m_before;
    SplitterBar *m_bar;
    QWidget *m_after;
    int m_grabX = 0;
};
