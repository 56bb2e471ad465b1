#pragma once

#include <QWidget>

class DropZone;
class QLabel;
class QMimeData;
class QProgressBar;
class QPushButton;
class SpinningWheel;
class StepIndicator;

// Where a folder comes in and a run shows how it goes: the drop zone, the
// four counters, the step lamps, the run and reset buttons, the status line
// and the progress bar.
class RunStatusPane : public QWidget
{
    Q_OBJECT
public:
    enum class Counter { Listed, Renamed, FoldersMade, Deleted };
    // What the drop zone shows: waiting, a folder taken in (or a drag over
    // it), a run in progress.
    enum class DropState { Idle = 0, FolderTaken = 1, Running = 2 };

    // Lays itself out over its place in the window's content area `root`.
    explicit RunStatusPane(QWidget *root);

    // The number after a counter's caption, as it is to be shown.
    void setCount(Counter counter, const QString &number);
    // Lights lamps 1 to `step` (none for 0).
    void setStep(int step);
    // `whole`, when given, is the status in full (a file's whole path),
    // shown on pointing at the line.
    void setStatus(const QString &text, const QString &whole = QString());
    void setStatusColour(const QColor &colour);

    // The bar and the wheel while a run works: busy with no percentage yet,
    // then percentages; hidden when the run ends.
    void showBusy();
    void showPercent(int percent);
    void hideProgress();

    // While a folder is read: the status line says how far the read has
    // got, the drop zone and the wheel show that it works. endReading puts
    // back the status line and the drop zone as they were.
    void showReading(const QString &status);
    void endReading();

    void setDropState(DropState state);
    // The drop zone takes folders in unless a run is in progress.
    void setTakingIn(bool on);
    void setRunEnabled(bool on);
    void setResetEnabled(bool on);

    // The controls Tab visits, in reading order.
    QList<QWidget *> tabStops() const;

signals:
    void folderAsked();
    void folderDropped(const QMimeData *item);
    void runAsked();
    void resetAsked();

private:
    DropZone *m_dropZone;
    SpinningWheel *m_wheel;
    QLabel *m_counters[4];
    StepIndicator *m_lamps;
    QPushButton *m_runButton;
    QPushButton *m_resetButton;
    QLabel *m_status;
    QProgressBar *m_progress;
    bool m_reading = false;
    QString m_statusBeforeReading;
    int m_dropStateBeforeReading = 0;
};
