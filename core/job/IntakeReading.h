#pragma once

#include "core/job/FolderIntake.h"

#include <atomic>

// One folder's intake, done by one thread while another watches it: how
// many entries it has read so far, and a way to tell it to stop.
class IntakeReading
{
public:
    // Lists the folder and makes its rows. Told to stop, before or while it
    // lists, it ends after the entry it is reading, its result failed.
    FolderIntake read(const QString &folder, NameComparison comparison);

    // Safe from any thread.
    void stop();
    qsizetype entriesRead() const;

private:
    std::atomic<bool> m_stopped{false};
    std::atomic<qsizetype> m_entriesRead{0};
};
