/*
 * Turns a folder's listing into rows: hidden entries are counted but get no row, and the rest are
 * then placed and ordered by name.
 */
#include "core/job/FolderIntake.h"

#include "core/job/ListOrder.h"
#include "core/platform/DateText.h"

#include <utility>

SourceRow sourceRow(const EntryData &entry, QString name)
{
    SourceRow row;
    row.name = std::move(name);
    row.size = entry.size;
    row.identity = identityOf(entry);
    row.createdDay = dayOfRow(localDay(entry.created));
    return row;
}

FolderIntake takeInFolder(const QString &folder, NameComparison comparison, const fs::ListingProgress &progress)
{
    FolderIntake intake;
    FolderListing listing = fs::listFolder(folder, progress);
    intake.result = listing.result;
    intake.folder = listing.folder;
    // A failed listing still hands back its result and folder, with no rows and a count of 0.
    if (!listing.result.ok)
        return intake;
    intake.entryCount = static_cast<qsizetype>(listing.entries.size());
    intake.rows.reserve(listing.entries.size());
    for (const ListedEntry &entry : listing.entries) {
        if (!listing.isHidden(entry))
            intake.rows.push_back(sourceRow(entry, listing.nameOf(entry)));
    }
    // Gone before the rows are placed, which needs room of its own.
    listing = {};
    // Names that tie keep the order they were pushed in, so the loop above must preserve the
    // listing's order.
    takeInListOrder(intake.rows, comparison);
    return intake;
}
