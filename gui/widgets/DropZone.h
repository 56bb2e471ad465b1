#pragma once

#include <QWidget>

#include <QMimeData>
#include <QStringList>

// The drop zone: shows by picture whether it is idle (0), highlighted (1:
// a drag of a folder hovers or a folder was taken in) or busy (2: a run is
// working). A click, or Space or Return while it has the focus, asks for
// the folder chooser.
class DropZone : public QWidget
{
    Q_OBJECT
public:
    explicit DropZone(QWidget *parent = nullptr);

    int dropStatus() const { return m_status; }
    void setDropStatus(int status);

    // What a drag carries: its local files and folders in their order, and
    // the first folder among them (empty when there is none).
    struct Dragged
    {
        QStringList paths;
        QString folder;
    };
    static Dragged dragged(const QMimeData *item);

signals:
    void clicked();
    void dropObject(const QMimeData *item);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *) override;
    void dropEvent(QDropEvent *event) override;

private:
    int m_status = 0;
    bool m_lit = false; // the drag now over the zone lit it
};
