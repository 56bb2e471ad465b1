#pragma once

#include "core/platform/WorkAside.h"

#include <QWidget>

class MainWindow;
class QLabel;
class FlatList;
class RunPlanModel;

// The preview: every listed entry as the run would leave it, worked out by
// the run's own rules from the panel's settings, with the counts on top
// and the entries that would fail in red. While it is shown it follows the
// settings and the list; it closes when a run starts, with Escape and with
// Ctrl+W. The plan is worked out on a thread of its own, so that 100,000
// entries never hold up the window.
class PreviewWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewWindow(MainWindow *owner);

    // Works the plan out and brings the window to the front.
    void showPlan();

private:
    // Centres the window on the main window, inside the screen's free area.
    void placeOverOwner();
    // Works the plan out again once the events of this turn are handled,
    // so that one change touching several controls costs one plan.
    void scheduleUpdate();
    // Starts working the plan out, or, while a plan is being worked out,
    // asks for another once it is done.
    void updatePlan();

    MainWindow *m_owner;
    QLabel *m_counts;
    FlatList *m_rows;
    RunPlanModel *m_model;
    bool m_updateScheduled = false;
    bool m_working = false;  // a plan is being worked out
    bool m_outdated = false; // the settings or the list changed meanwhile
    WorkAside m_worker;
};
