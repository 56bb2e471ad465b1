/*
 * Shows where the benchmark's time and memory go. WatchedApplication times each outermost event
 * and prints the slow ones. PeakMemory folds the kernel's high-water mark into its own maxima
 * before each reset, so a reset loses no peak. The memory figures come from /proc/self and
 * mallinfo2, which ties them to Linux and glibc.
 */
#include "bench/Diagnostics.h"

#include "core/platform/Heap.h"

#include <QElapsedTimer>
#include <QFile>
#include <QEvent>
#include <QMetaEnum>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <unistd.h>

namespace bench {

namespace {

// An event that takes longer than this is named.
constexpr qint64 slowEventNs = 40'000'000;

QString eventName(const QEvent *event)
{
    // valueToKey gives null for a type without an enum key, such as one registered at run time;
    // its number is shown then.
    const char *name = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
    return name ? QString::fromLatin1(name) : QString::number(static_cast<int>(event->type()));
}

} // namespace

WatchedApplication::WatchedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool WatchedApplication::notify(QObject *receiver, QEvent *event)
{
    // An event delivered while another is being handled counts in the outer one's time. An event
    // that opens a nested event loop is therefore charged with all that happens in it.
    if (m_depth > 0)
        return QApplication::notify(receiver, event);
    // What the receiver is, taken before: the event may delete it.
    const QString what = QString::fromLatin1(receiver->metaObject()->className()) + QLatin1Char(' ') +
                         receiver->objectName() + QLatin1Char(' ') + eventName(event);
    QElapsedTimer clock;
    clock.start();
    ++m_depth;
    const bool handled = QApplication::notify(receiver, event);
    --m_depth;
    const qint64 took = clock.nsecsElapsed();
    if (took > slowEventNs) {
        // When it ended on the monotonic clock, to find it in a profile
        // (`perf record -k CLOCK_MONOTONIC`).
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::fprintf(stderr, "slow event: %.1f ms, %s (ended at %lld.%06ld s)\n", static_cast<double>(took) / 1e6,
                     qPrintable(what), static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
    }
    return handled;
}

namespace {

// The kernel's high-water mark of resident memory (VmHWM), in MB.
double highWaterMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // "VmHWM: 20480 kB" is cut to "20480 kB", then to its first word, and gives 20 MB.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

} // namespace

double PeakMemory::wholeMb()
{
    m_whole = std::max(m_whole, highWaterMb());
    return m_whole;
}

void PeakMemory::giveBackFreedMemory()
{
    fs::giveBackFreedHeap();
}

void PeakMemory::restart()
{
    // The mark so far has to be taken in before it is lowered.
    wholeMb();
    // "5" sets the high-water mark back to the resident size now.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // The buffered write reaches the kernel when the file object closes on return, so the new mark
    // holds before the work starts.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void PeakMemory::noteQuillet(double *peakMb)
{
    const double peak = highWaterMb();
    if (peakMb)
        *peakMb = peak;
    m_quillet = std::max(m_quillet, peak);
    wholeMb();
}

QString memoryText()
{
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    const double residentMb = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
    const struct mallinfo2 heap = mallinfo2();
    // uordblks leaves out the large blocks malloc maps on their own, which hblkhd counts.
    const double inUseMb = static_cast<double>(heap.uordblks + heap.hblkhd) / 1048576.0;
    return QString::number(residentMb, 'f', 0) + QStringLiteral(" MB resident, ") + QString::number(inUseMb, 'f', 0) +
           QStringLiteral(" MB in use by malloc");
}

} // namespace bench
