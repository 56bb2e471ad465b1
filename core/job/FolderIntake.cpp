#include "core/job/FolderIntake.h"

#include "core/job/ListOrder.h"
#include "core/platform/DateText.h"

SourceRow sourceRow(const DirEntry &entry)
{
    SourceRow row;
    row.name = entry.name;
    row.size = entry.size;
    row.identity = identityOf(entry);
    row.createdDay = localDay(entry.created);
    return row;
}

FolderIntake takeInFolder(const QString &folder, const fs::ListingProgress &progress)
{
    FolderIntake intake;
    FolderListing listing = fs::listFolder(folder, progress);
    intake.result = listing.result;
    intake.folder = listing.folder;
    if (!listing.result.ok)
        return intake;
    intake.entryCount = static_cast<qsizetype>(listing.entries.size());
    intake.rows.reserve(listing.entries.size());
    for (const DirEntry &entry : listing.entries) {
        if (!entry.name.startsWith(QLatin1Char('.')))
            intake.rows.push_back(sourceRow(entry));
    }
    // Gone before the rows are placed, which needs room of its own.
    std::vector<DirEntry>().swap(listing.entries);
    placeRows(intake.rows);
    return intake;
}
