#pragma once

#include <QObject>
#include <QString>

#include <functional>

class DateTakenDriver;
class SourceListModel;
struct TakenFolder;

// The dates the listed photos were taken: read once a folder is on show,
// so that they never slow its intake (DateTakenDriver, aside), handed to
// the rows as they come, and waited for by whatever needs creation dates
// (a sort by date, a run that deletes or groups by date). While something
// waits, it says how far the reading has got.
class DatesTakenController : public QObject
{
    Q_OBJECT
public:
    DatesTakenController(QObject *parent, SourceListModel *rows);

    // Starts reading the dates of the rows just listed from `folder`, when
    // the preferences ask for them; a reading under way stops first.
    void start(const TakenFolder &folder);
    // Stops reading them, for rows that are going; what waited is dropped.
    void stop();
    bool isReading() const;
    // Has `then` done once every date is in: at once when none is being
    // read; meanwhile waitShown says how far they have got.
    void afterRead(std::function<void()> then);

signals:
    // Something waits for the dates: the window locks and shows `status`.
    void waitShown(const QString &status);
    // Nothing waits any more: the window is as it was before the wait.
    void waitEnded();
    // Every date is in; what waited for them runs right after.
    void allRead();

private:
    QString waitingStatus() const;
    void endWait();

    SourceListModel *m_rows;
    DateTakenDriver *m_driver;
    bool m_waiting = false;
};
