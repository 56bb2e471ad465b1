#pragma once

#include "core/job/NaturalOrder.h"
#include "core/job/SourceRow.h"
#include "core/platform/FileSystem.h"

#include <vector>

struct FolderIntake
{
    FileResult result;
    // The folder that was read: a run checks that it still works on it.
    FileId folder;
    // Every direct entry, dot-entries included.
    qsizetype entryCount = 0;
    // The listed entries (names not beginning with "."), in the order of
    // their names (see takeInListOrder), placed in the order of every sort
    // key but the date.
    std::vector<SourceRow> rows;
};

// The row of the entry `name`.
SourceRow sourceRow(const EntryData &entry, QString name);

// Reads a folder's direct entries into source rows, names in the order
// `comparison` gives; `progress` is told how far the listing has got and
// may stop it.
FolderIntake takeInFolder(const QString &folder, NameComparison comparison = NameComparison::Natural,
                          const fs::ListingProgress &progress = {});
