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

// Peaks of resident memory: the whole process's, and Quillet's own work's,
// which leaves out the peaks of the bare programs run in the same process
// (the bare recursive listing of a million entries holds a table of over
// 100 MB of its own). The kernel's high-water mark is read, then set back
// to what is resident, as each piece of Quillet's work starts; where it
// cannot be set back, both peaks are the whole process's.
class PeakMemory
{
public:
    // Quillet's work: its peak counts for Quillet, and goes to `peakMb`
    // when given.
    template <typename Work>
    auto ofQuillet(Work work, double *peakMb = nullptr)
    {
        restart();
        struct Noted
        {
            PeakMemory &peaks;
            double *peakMb;
            ~Noted() { peaks.noteQuillet(peakMb); }
        } noted{*this, peakMb};
        return work();
    }
    // A bare program's work: what it frees is given back to the system
    // after it (glibc keeps freed room resident), so that its table does
    // not stay in the resident size Quillet's next work starts from.
    template <typename Work>
    auto ofReference(Work work)
    {
        struct GivenBack
        {
            ~GivenBack() { giveBackFreedMemory(); }
        } givenBack;
        return work();
    }
    double wholeMb();
    double quilletMb() const { return m_quillet; }

private:
    static void giveBackFreedMemory();
    void restart();
    void noteQuillet(double *peakMb);

    double m_whole = 0;
    double m_quillet = 0;
};

} // namespace bench
