#pragma once

#include "core/run/RowsInRun.h"

#include <QString>

#include <cstdint>

// Where the number goes when the base name is kept.
enum class NumberPosition { BeforeName, AfterName };

// What groups the entries into folders.
enum class Grouping { FirstCharacters, Extension, CreationDate, FixedCount };

// When the entries are numbered: before they are moved, or again in each
// folder once they are there.
enum class FolderOrder { RenameThenMove, NumberPerFolder };

// What the delete condition looks at, and how it compares.
enum class DeleteField { BaseName, Extension, CreationDate };
enum class DeleteRelation { Equals, Differs, Contains, DoesNotContain };

// What a run does, as the settings panel says, and to which listed rows.
// The panel is locked while a run works, so one reading at the start holds
// for the whole run.
struct RunSettings
{
    // The rows the run takes; the others it leaves as they are, and the
    // numbers count only the rows it takes.
    RowsInRun rows;

    // Renaming.
    bool replaceBase = false;
    QString newBase;
    QString afterNumber;
    bool numbering = false;
    NumberPosition position = NumberPosition::BeforeName;
    std::int64_t start = 0; // the first number
    int digits = 1;         // the numbers' width, zero-padded: 1 to 5
    bool newExtensionOn = false; // the extension field is enabled
    QString newExtension;

    // Sorting into folders.
    bool makeFolders = false;
    Grouping grouping = Grouping::FirstCharacters;
    int count = 0;         // characters of the name, or entries a folder
    QString countAsTyped;  // the same count as the field shows it
    FolderOrder order = FolderOrder::RenameThenMove;

    // Deleting.
    bool deleteOn = false;
    DeleteField deleteField = DeleteField::BaseName;
    QString deleteText;
    DeleteRelation deleteRelation = DeleteRelation::Equals;

    // Whether the run reads the entries' creation dates: to delete or to
    // group by them. Such a run waits for the dates photos were taken.
    bool readsCreationDates() const
    {
        return (deleteOn && deleteField == DeleteField::CreationDate)
            || (makeFolders && grouping == Grouping::CreationDate);
    }
};
