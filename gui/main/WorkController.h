#pragma once

#include "core/run/Failure.h"
#include "gui/main/RunStatusPane.h"

#include <QObject>
#include <QString>

#include <vector>

class QWidget;

// What a controller of work on the folder taken in (a run, or the undoing
// of one) tells the window, which shows it in the run status and locks its
// controls meanwhile.
class WorkController : public QObject
{
    Q_OBJECT
public:
    // `window` is where its dialogs belong.
    explicit WorkController(QWidget *window);

signals:
    // The work has begun: the window locks its controls and shows it busy.
    void started();
    void statusChanged(const QString &status);
    void percentChanged(int percent);
    void countChanged(RunStatusPane::Counter counter, const QString &number);
    // The work on the disk is over: the run status shows it idle.
    void stopped();
    // The work is over: the window unlocks its controls.
    void finished();

protected:
    // Says what could not be done, when anything could not: a failure is
    // never passed over in silence, whatever the preferences say. `counts`
    // says what was done in all; when empty, the failures are counted.
    void reportFailures(const std::vector<Failure> &failures, const QString &counts = QString());

    QWidget *m_window;
};
