#pragma once

#include <QWidget>

#include <QMimeData>

// The drop zone: shows by picture whether it is idle (0), highlighted (1:
// a drag hovers or a folder was taken in) or busy (2: a run is working).
// It accepts drags of one local folder only.
class DropZone : public QWidget
{
    Q_OBJECT
public:
    explicit DropZone(QWidget *parent = nullptr);

    int dropStatus() const { return m_status; }
    void setDropStatus(int status);

    // The local folder a drag carries as its first item, or an empty text.
    static QString draggedFolder(const QMimeData *item);

signals:
    void mouseDown();
    void dropObject(const QMimeData *item);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *) override;
    void dropEvent(QDropEvent *event) override;

private:
    int m_status = 0;
};
