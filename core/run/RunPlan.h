#pragma once

#include "core/job/SourceRow.h"
#include "core/platform/FileResult.h"
#include "core/run/NameList.h"
#include "core/run/RunSettings.h"
#include "core/run/RunSteps.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

// What a run will do to one listed entry.
// LeftOut: the run does not take its row, and leaves it as it is.
enum class PlannedChange : char { Unchanged, Renamed, Moved, RenamedAndMoved, Deleted, LeftOut };

// One entry of a plan, as read from it.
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

// The entries of a plan, kept compact for a million of them: the names
// read from the listed rows themselves (the plan holds on to them), the
// new names that differ one after another in one text, the folder as a
// place in one list of folder names, and problems only for the entries
// that have one.
class PlannedEntries
{
public:
    size_t size() const { return m_fates.size(); }
    PlannedEntry operator[](size_t entry) const;

    // Made in two rounds, entry by entry in the list's order: first every
    // new name (so that whoever held them may let each go meanwhile),
    // then the rest. `newNameCharacters` is the length of them all.
    void reserveNewNames(size_t entries, qsizetype newNameCharacters);
    // The entry's new name; an empty one when it keeps its name.
    void addNewName(QStringView newName);
    void reserve(size_t entries);
    // The next entry, the listed row of the same place: `folder` is a
    // place in the folder names, or -1.
    void add(int folder, PlannedChange change);
    // A problem of the entry added last.
    void setProblem(const QString &problem);
    void setFolderNames(const QStringList &names) { m_folderNames = names; }
    void setRows(std::shared_ptr<const std::vector<SourceRow>> rows) { m_rows = std::move(rows); }

private:
    struct Fate
    {
        int folder;
        PlannedChange change;
    };
    std::shared_ptr<const std::vector<SourceRow>> m_rows; // the listed rows, one an entry
    NameList m_newNames; // empty for an entry that keeps its name
    std::vector<Fate> m_fates;
    std::vector<std::pair<size_t, QString>> m_problems; // by entry, in order
    QStringList m_folderNames;
};

// A whole run worked out before it runs: every listed entry in run order,
// what the run would report as failures, and the counts.
struct RunPlan
{
    PlannedEntries entries;
    // As the run would report them, under the names it would give.
    std::vector<Failure> failures;
    int renamed = 0;
    int moved = 0;
    int deleted = 0;
    int folders = 0; // folders to move into: made by the run or found in place
    int leftOut = 0; // listed rows the run does not take
    // Whether the folder could be read; without it nothing is known.
    FileResult read;
};

// Works out the run of `settings` over the listed `rows` of `folder` (those
// of them the settings take; the others are entries it leaves alone) by
// the run's own rules (new names, the order of chained renames, the
// delete condition, the folder plan), against what the folder holds now.
// It reads the folder and the group folders already there; it changes
// nothing. The plan holds on to the rows for their names.
RunPlan planRun(std::shared_ptr<const std::vector<SourceRow>> rows, const RunSettings &settings,
                const QString &folder);
