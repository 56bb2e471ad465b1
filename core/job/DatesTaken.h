#pragma once

#include "core/job/SourceRow.h"
#include "core/platform/FileSystem.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// The day a listed photo was taken: the row listed at `listedAt` (see
// SourceRow::listedAt) gets `day` as its creation date.
struct DateTaken
{
    std::uint32_t listedAt = 0;
    std::int32_t day = 0;
};

// The local day of the moment a photo was taken, as a row keeps it.
std::int32_t dayOfDateTaken(std::int64_t secondsSinceEpoch);

// The rows a change touched, from `first` to `last`; none when first > last.
struct RowSpan
{
    size_t first = 1;
    size_t last = 0;
    bool isEmpty() const { return first > last; }
};

// Gives `rows`, in whatever order they are now, the dates their photos
// were taken: each date finds its row by the row's place as listed.
// `placeOfListed` says where each row listed is now; it is made here when
// it does not fit the rows, and must be emptied when they change order.
RowSpan putDatesTaken(std::vector<SourceRow> &rows, const std::vector<DateTaken> &dates,
                      std::vector<std::uint32_t> &placeOfListed);

// The dates taken of a listing's photos, read after the list is on show so
// that they never slow its intake: only the files whose kind can carry one
// are opened. Several threads may read at once, each taking the next file;
// another takes what they have read so far, as it comes.
class DateTakenReading
{
public:
    // `rows` as listed from `folder`, which intake found to be `folderId`:
    // a folder put at its path since gives no dates.
    DateTakenReading(std::shared_ptr<const std::vector<SourceRow>> rows, QString folder, FileId folderId);
    ~DateTakenReading();
    DateTakenReading(const DateTakenReading &) = delete;
    DateTakenReading &operator=(const DateTakenReading &) = delete;

    // Reads files until none is left or the reading is stopped. The first
    // thread to call it finds the files to read; the others wait for that.
    void read();
    // Safe from any thread: the readers stop after the file in hand.
    void stop();

    // The dates read since it was last called; safe from any thread.
    std::vector<DateTaken> takeRead();
    // How many files are to be read (0 until the first read has found
    // them) and how many have been read.
    qsizetype fileCount() const { return m_fileCount.load(std::memory_order_relaxed); }
    qsizetype filesRead() const { return m_filesRead.load(std::memory_order_relaxed); }

private:
    void findFiles();

    std::shared_ptr<const std::vector<SourceRow>> m_rows;
    const QString m_folderPath;
    const FileId m_folderId;
    std::once_flag m_found;
    struct Folder;
    std::unique_ptr<Folder> m_folder;
    // The rows, by their place in m_rows, whose files are read.
    std::vector<std::uint32_t> m_files;
    std::atomic<size_t> m_next{0};
    std::atomic<bool> m_stopped{false};
    std::atomic<qsizetype> m_fileCount{0};
    std::atomic<qsizetype> m_filesRead{0};
    std::mutex m_readLock;
    std::vector<DateTaken> m_read;
};
