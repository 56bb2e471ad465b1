/*
 * Turns measurements into the text of a Markdown report. Report::set collects cells in any order,
 * while rows keep the order in which their figures first came; table then lays them out with one
 * column per size. The comparison texts format their times through msText, and machineText gathers
 * its line from /proc, uname, statfs and Qt.
 */
#include "bench/Report.h"

#include "core/platform/NumberFormat.h"

#include <QFile>
#include <QRegularExpression>
#include <QtGlobal>

#include <algorithm>

#include <sys/statfs.h>
#include <sys/utsname.h>
#include <thread>

namespace bench {

QString msText(double ms)
{
    // Fewer decimals as the time grows: 9.876 gives "9.88 ms", 12.34 gives "12.3 ms" and 250.4
    // gives "250 ms".
    return QString::number(ms, 'f', ms < 10 ? 2 : ms < 100 ? 1 : 0) + QStringLiteral(" ms");
}

QString ratioText(double quilletMs, double referenceMs)
{
    // 30 ms against 20 ms gives 1.50; a reference of 0 shows as 0.00 rather than dividing by it.
    const double ratio = referenceMs > 0 ? quilletMs / referenceMs : 0;
    return msText(quilletMs) + QStringLiteral(" / ") + msText(referenceMs) + QStringLiteral(" = **") +
           QString::number(ratio, 'f', 2) + QStringLiteral("×**");
}

QString throughputText(double otherMs, double referenceMs)
{
    // The inverse of ratioText's quotient: a reference of 85 ms and another time of 100 ms give 85
    // %, and a slower other lowers the share.
    const double share = otherMs > 0 ? referenceMs / otherMs * 100 : 0;
    return QStringLiteral("**") + QString::number(share, 'f', 0) + QStringLiteral(" %** (") + msText(otherMs) +
           QStringLiteral(" vs ") + msText(referenceMs) + QLatin1Char(')');
}

Report::Report(const std::vector<int> &sizes)
    : m_sizes(sizes)
{
}

void Report::set(const QString &figure, const QString &goal, size_t column, const QString &text)
{
    // A row is known by its figure alone, so the goal given with a later call for the same figure
    // has no effect.
    auto row = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row &r) { return r.figure == figure; });
    if (row == m_rows.end()) {
        m_rows.push_back({figure, goal, QStringList()});
        // Each size gets a dash at first, so one that is never measured still fills its column.
        for (size_t i = 0; i < m_sizes.size(); ++i)
            m_rows.back().cells << QStringLiteral("–");
        // push_back invalidates the iterator found above, so it is taken anew.
        row = m_rows.end() - 1;
    }
    // The cells are not extended here: column must be below the number of sizes given to the
    // constructor.
    row->cells[static_cast<qsizetype>(column)] = text;
}

QString Report::table() const
{
    QString heading = QStringLiteral("| Figure | Goal at 100,000 |");
    QString rule = QStringLiteral("|---|---|");
    for (int size : m_sizes) {
        heading += QLatin1Char(' ') + countText(size) + QStringLiteral(" entries |");
        rule += QStringLiteral("---|");
    }
    QString text = heading + QLatin1Char('\n') + rule + QLatin1Char('\n');
    for (const Row &row : m_rows)
        text += QStringLiteral("| ") + row.figure + QStringLiteral(" | ") + row.goal + QStringLiteral(" | ") +
                row.cells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
    return text;
}

namespace {

QString procLine(const QString &file, const QString &key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray &line : f.readAll().split('\n')) {
        // The first line with the key wins, so of the many processors in /proc/cpuinfo one is
        // named. simplified removes the tabs and spaces around the value.
        if (line.startsWith(key.toLatin1()))
            return QString::fromLatin1(line.mid(line.indexOf(':') + 1)).simplified();
    }
    return QString();
}

QString fileSystemName(const QString &folder)
{
    struct statfs info;
    if (statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return QStringLiteral("unknown file system");
    switch (info.f_type) {
    case 0xEF53:
        return QStringLiteral("ext4");
    case 0x01021994:
        return QStringLiteral("tmpfs");
    case 0x9123683E:
        return QStringLiteral("btrfs");
    case 0x58465342:
        return QStringLiteral("xfs");
    case 0x794c7630:
        return QStringLiteral("overlayfs");
    default:
        return QStringLiteral("file system 0x") + QString::number(static_cast<qulonglong>(info.f_type), 16);
    }
}

} // namespace

QString machineText(const QString &folder)
{
    struct utsname names;
    uname(&names);
    const QString memory = procLine(QStringLiteral("/proc/meminfo"), QStringLiteral("MemTotal"));
    // MemTotal is in kB, hence two divisions: "16384000 kB" is 15.6 and is shown as 16 GiB.
    const double gib = memory.section(QLatin1Char(' '), 0, 0).toDouble() / 1024 / 1024;
    return procLine(QStringLiteral("/proc/cpuinfo"), QStringLiteral("model name")) + QStringLiteral(", ") +
           QString::number(std::thread::hardware_concurrency()) + QStringLiteral(" cores, ") +
           QString::number(gib, 'f', 0) + QStringLiteral(" GiB, Linux ") + QString::fromLatin1(names.release) +
           QStringLiteral(", ") + fileSystemName(folder) + QStringLiteral(", Qt ") + QString::fromLatin1(qVersion()) +
           QStringLiteral(", offscreen platform");
}

} // namespace bench
