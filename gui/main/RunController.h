#pragma once

#include "core/job/SourceRow.h"
#include "core/run/RunEngine.h"
#include "gui/main/WorkController.h"

#include <memory>
#include <vector>

class OpenFolder;
class RunDriver;
class SettingsPanel;
class SourceListModel;
struct TakenFolder;

// Runs the job: checks that the folder taken in is still the one listed
// and can be written to, asks for a confirmation when the preferences want
// one, starts the run's journal, and drives the run (RunDriver) to its
// end. It says what the window shows as the run goes: the step, the
// counters, the rows deleted and renamed, the result table, the tree of
// the folder to read once the run is over; and reports the failures.
class RunController : public WorkController
{
    Q_OBJECT
public:
    RunController(QWidget *window, SourceListModel *sourceRows, const SettingsPanel *settings);

    // Runs the job on the rows listed from `folder`, after a confirmation
    // when the preferences ask for one; nothing happens when the folder is
    // not the one listed any more, cannot be written to, or the user says no.
    void start(const TakenFolder &folder);
    // What a run would do now: the panel's settings, on the rows it takes
    // (those chosen, when the run is limited to them).
    RunSettings settingsNow() const;
    // Has the run in progress stop after the item in hand; it then shows
    // what it did and runStopped offers to undo that.
    void stop();
    // Lets the last run go, and its result table.
    void clear();
    // Holds the run at the item it has reached; resume goes on from there.
    void pause();
    void resume();
    // The result table is no longer on show: a run that is over lets it go.
    void resultsShownNoMore();

signals:
    // Lights the step lamps up to `step` (none for 0).
    void stepShown(int step);
    // Source rows whose entries the run just deleted.
    void rowsDeleted(const std::vector<int> &rows);
    // The run's result table is made: the list shows it, with the rows it
    // came from.
    void resultsReady(std::shared_ptr<const RunResults> results,
                      std::shared_ptr<const std::vector<SourceRow>> sources);
    // Rows first to last of the result table changed their names.
    void resultsRenamed(int first, int last);
    // The run is complete on the disk; `focusResults` puts the focus on the
    // first result row.
    void completed(bool focusResults);
    // The tree of the folder at `path` is to be read and shown in place of
    // the result table; an empty path when the folder is gone.
    void treeAsked(const QString &path);
    // The run was stopped before its end, having `done` what it says; its
    // journal is at `journalPath`.
    void runStopped(const QString &journalPath, const QString &done);

private:
    // Opens the folder taken in for a run; when the path no longer leads to
    // that folder, says so and gives a closed folder.
    OpenFolder openTakenInFolder(const TakenFolder &folder);
    QString statusOf(RunStep step) const;
    // Shows what the step that just ended did.
    void stepEnded(RunStep step);
    void complete();
    // Shows what a run stopped did, as a run that ends does.
    void showStopped();
    // Unlocks the window, reports the failures and reads the folder's tree.
    void finish();

    SourceListModel *m_sourceRows;
    const SettingsPanel *m_settings;
    RunDriver *m_driver;
    // The folder of the run, as the list shows it: the tree read at its end.
    QString m_folderPath;
    // The folder once the run is over, when it is still there.
    QString m_treeFolder;
};
