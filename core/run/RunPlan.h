#pragma once

#include "core/job/SourceRow.h"
#include "core/platform/FileResult.h"
#include "core/run/RunSettings.h"
#include "core/run/RunSteps.h"

#include <QString>

#include <vector>

// What a run will do to one listed entry.
enum class PlannedChange : char { Unchanged, Renamed, Moved, RenamedAndMoved, Deleted };

struct PlannedEntry
{
    QString name;    // the entry's name now
    QString newName; // its name after the run
    QString folder;  // the folder it will be in; empty when it stays where it is
    PlannedChange change = PlannedChange::Unchanged;
    // Why something the settings ask for will not be done to it; empty
    // when everything will.
    QString problem;
};

// A whole run worked out before it runs: every listed entry in run order,
// what the run would report as failures, and the counts.
struct RunPlan
{
    std::vector<PlannedEntry> entries;
    // As the run would report them, under the names it would give.
    std::vector<Failure> failures;
    int renamed = 0;
    int moved = 0;
    int deleted = 0;
    int folders = 0; // folders to move into: made by the run or found in place
    // Whether the folder could be read; without it nothing is known.
    FileResult read;
};

// Works out the run of `settings` over the listed `rows` of `folder` by
// the run's own rules (new names, the order of chained renames, the
// delete condition, the folder plan), against what the folder holds now.
// It reads the folder and the group folders already there; it changes
// nothing.
RunPlan planRun(const std::vector<SourceRow> &rows, const RunSettings &settings, const QString &folder);
