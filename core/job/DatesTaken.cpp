/*
 * Reads the dates of a folder's photos on one or more threads and later writes them into rows that
 * may have been sorted anew meanwhile. Readers claim files through a shared counter and queue each
 * date under a lock; takeRead empties that queue, and putDatesTaken matches its dates to rows by
 * listedAt, which sorting leaves alone.
 */
#include "core/job/DatesTaken.h"

#include "core/platform/DateTaken.h"
#include "core/platform/DateText.h"
#include "core/platform/OpenFolder.h"

#include <algorithm>
#include <utility>

struct DateTakenReading::Folder
{
    OpenFolder open;
};

std::int32_t dayOfDateTaken(std::int64_t secondsSinceEpoch)
{
    return dayOfRow(localDay(secondsSinceEpoch));
}

RowSpan putDatesTaken(std::vector<SourceRow> &rows, const std::vector<DateTaken> &dates,
                      std::vector<std::uint32_t> &placeOfListed)
{
    // Inverts listedAt: rows listed at 2, 0, 1 give 1, 2, 0. Only a changed row count is noticed
    // here, not a changed order.
    if (placeOfListed.size() != rows.size()) {
        placeOfListed.assign(rows.size(), 0);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].listedAt < rows.size())
                placeOfListed[rows[i].listedAt] = static_cast<std::uint32_t>(i);
        }
    }
    RowSpan changed;
    for (const DateTaken &date : dates) {
        if (date.listedAt >= placeOfListed.size())
            continue;
        const size_t at = placeOfListed[date.listedAt];
        rows[at].createdDay = date.day;
        rows[at].dateTaken = true;
        // The span also covers untouched rows in between: changes at 7 and 3 give 3 to 7.
        changed = changed.isEmpty() ? RowSpan{at, at} : RowSpan{std::min(changed.first, at), std::max(changed.last, at)};
    }
    return changed;
}

DateTakenReading::DateTakenReading(std::shared_ptr<const std::vector<SourceRow>> rows, QString folder, FileId folderId)
    : m_rows(std::move(rows)), m_folderPath(std::move(folder)), m_folderId(folderId), m_folder(std::make_unique<Folder>())
{
}

DateTakenReading::~DateTakenReading() = default;

void DateTakenReading::findFiles()
{
    FileResult opened;
    m_folder->open = OpenFolder::open(m_folderPath, opened);
    // Checked on the folder once opened. On a mismatch m_files stays empty, so every reader
    // returns at once.
    if (!opened.ok || m_folder->open.id() != m_folderId)
        return;
    const std::vector<SourceRow> &rows = *m_rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].identity.kind != EntryKind::Folder && fs::mayHoldDateTaken(rows[i].name))
            m_files.push_back(static_cast<std::uint32_t>(i));
    }
    m_fileCount.store(static_cast<qsizetype>(m_files.size()), std::memory_order_relaxed);
}

void DateTakenReading::read()
{
    // Once this returns, m_files no longer changes, so the readers share it without a lock.
    std::call_once(m_found, [this] { findFiles(); });
    const std::vector<SourceRow> &rows = *m_rows;
    for (;;) {
        const size_t next = m_next.fetch_add(1, std::memory_order_relaxed);
        if (next >= m_files.size() || m_stopped.load(std::memory_order_relaxed))
            return;
        const SourceRow &row = rows[m_files[next]];
        if (const std::optional<std::int64_t> taken = m_folder->open.dateTaken(row.name)) {
            const std::scoped_lock locked(m_readLock);
            m_read.push_back({row.listedAt, dayOfDateTaken(*taken)});
        }
        // Files without a date count too.
        m_filesRead.fetch_add(1, std::memory_order_relaxed);
    }
}

void DateTakenReading::stop()
{
    m_stopped.store(true, std::memory_order_relaxed);
}

std::vector<DateTaken> DateTakenReading::takeRead()
{
    const std::scoped_lock locked(m_readLock);
    return std::exchange(m_read, {});
}
