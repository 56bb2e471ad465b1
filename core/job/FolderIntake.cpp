#include "core/job/FolderIntake.h"

#include "core/job/NameParts.h"
#include "core/platform/DateText.h"
#include "core/platform/NumberFormat.h"

#include <QSet>

SourceRow sourceRow(const DirEntry &entry, const QString &createdText)
{
    SourceRow row;
    row[SourceRow::Name] = entry.name;
    row[SourceRow::Extension] = extensionField(entry.name);
    row[SourceRow::SizeKey] = zeroPadded(entry.size, 12);
    row[SourceRow::Created] = createdText;
    row[SourceRow::Size] = countText(entry.size) + QStringLiteral(" byte");
    row.identity = identityOf(entry);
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
    DateTextCache dates;
    // Most entries share a few extensions: one text for each.
    QSet<QString> extensions;
    for (const DirEntry &entry : listing.entries) {
        if (entry.name.startsWith(QLatin1Char('.')))
            continue;
        const std::int64_t day = localDay(entry.created);
        SourceRow row = sourceRow(entry, dates.textOfDay(day));
        row.createdDay = day;
        QString &extension = row[SourceRow::Extension];
        const auto known = extensions.constFind(extension);
        if (known != extensions.cend())
            extension = *known;
        else
            extensions.insert(extension);
        intake.rows.push_back(std::move(row));
    }
    return intake;
}
