#include "core/job/IntakeReading.h"

FolderIntake IntakeReading::read(const QString &folder, NameComparison comparison)
{
    // Relaxed: the count is only shown, and the stop needs no other data.
    return takeInFolder(folder, comparison, [this](qsizetype entriesRead) {
        m_entriesRead.store(entriesRead, std::memory_order_relaxed);
        return !m_stopped.load(std::memory_order_relaxed);
    });
}

void IntakeReading::stop()
{
    m_stopped.store(true, std::memory_order_relaxed);
}

qsizetype IntakeReading::entriesRead() const
{
    return m_entriesRead.load(std::memory_order_relaxed);
}
