#pragma once

#include <QApplication>
#include <QString>

namespace bench {

// The benchmark's application: every event that keeps the window's thread
// busy for longer than a turn of the event loop may take is named on
// standard error, with what received it, so that a long gap in the table
// can be traced to its cause.
class WatchedApplication : public QApplication
{
public:
    WatchedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    int m_depth = 0;
};

// "123 MB resident, 98 MB in use by malloc": the process's memory now.
QString memoryText();

} // namespace bench
