#pragma once

#include "core/job/FolderIntake.h"
#include "core/platform/WorkAside.h"

#include <QObject>
#include <QString>

#include <memory>

class IntakeReading;
class QTimer;

// Takes a folder in on a thread of its own, so that the window goes on
// answering while a large folder is read, and says how far the read has got
// once it lasts long enough to be noticed.
class IntakeDriver : public QObject
{
    Q_OBJECT
public:
    explicit IntakeDriver(QObject *parent = nullptr);
    // Stops a read under way and waits for it.
    ~IntakeDriver() override;

    // Starts reading `folder`, names in the order `comparison` gives; one
    // read at a time.
    void start(const QString &folder, NameComparison comparison);
    bool isReading() const { return m_reading != nullptr; }

signals:
    // A read goes on past a glance: the entries read so far, then again
    // about every 100 ms while it goes on.
    void progressed(qsizetype entriesRead);
    // The read has ended, well or not; the receiver may take its rows.
    void finished(const QString &folder, FolderIntake &intake);

private:
    // The read under way; none between reads.
    std::shared_ptr<IntakeReading> m_reading;
    QTimer *m_progressTimer;
    WorkAside m_reader;
};
