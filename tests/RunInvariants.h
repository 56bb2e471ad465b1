#pragma once

// What a folder holds, read with the raw names of the file system and never
// through a link, and the checks that every run must pass whatever its
// settings: no file lost unless deleted on purpose, none twice, nothing
// changed outside the folder, counters and dialogs that tell the truth.

#include "TestSupport.h"

#include "gui/models/SourceListModel.h"
#include "core/platform/FileName.h"
#include "core/platform/NumberFormat.h"
#include "core/platform/Trash.h"
#include "core/run/DeleteCondition.h"
#include "core/run/NewName.h"

#include <QCryptographicHash>
#include <QHash>
#include <QLabel>
#include <QSet>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace invariants {

// An entry's identity: its inode and birth time, so that an inode number
// reused by a new folder is not taken for an old entry.
struct Identity
{
    quint64 inode = 0;
    qint64 born = 0;
    bool operator==(const Identity &o) const { return inode == o.inode && born == o.born; }
};
inline size_t qHash(const Identity &id, size_t seed = 0)
{
    return ::qHash(id.inode, seed) ^ ::qHash(id.born, seed);
}

struct Entry
{
    QByteArray path; // relative, raw bytes
    QByteArray name;
    bool top = false;
    char kind = 'f'; // 'f' file, 'd' folder, 'l' link
    QByteArray marker; // files: the marker inside
    QByteArray linkText;
    QByteArray digest; // files: contents; links: their text
};

struct DiskState
{
    QHash<Identity, Entry> entries;
};

inline QByteArray markerIn(const QByteArray &contents)
{
    const qsizetype at = contents.indexOf("MARK:");
    if (at < 0)
        return {};
    return contents.mid(at, contents.indexOf(';', at) - at);
}

inline bool identityOf(const QByteArray &path, Identity &id, struct stat &st)
{
    if (lstat(path.constData(), &st) != 0)
        return false;
    struct statx sx;
    id.inode = st.st_ino;
    id.born = 0;
    if (statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
        id.born = qint64(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec;
    return true;
}

inline void walk(const QByteArray &root, const QByteArray &relative, DiskState &state)
{
    DIR *dir = opendir((root + '/' + relative).constData());
    if (!dir)
        return;
    while (dirent *d = readdir(dir)) {
        const QByteArray name = d->d_name;
        if (name == "." || name == "..")
            continue;
        const QByteArray rel = relative.isEmpty() ? name : relative + '/' + name;
        const QByteArray full = root + '/' + rel;
        Identity id;
        struct stat st;
        if (!identityOf(full, id, st))
            continue;
        Entry e;
        e.path = rel;
        e.name = name;
        e.top = relative.isEmpty();
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = readlink(full.constData(), target, sizeof target);
            e.kind = 'l';
            e.linkText = QByteArray(target, n > 0 ? n : 0);
            e.digest = e.linkText;
        } else if (S_ISDIR(st.st_mode)) {
            e.kind = 'd';
            walk(root, rel, state);
        } else {
            // By its bytes: Qt would not find a name that is not UTF-8.
            QByteArray contents;
            const int fd = open(full.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            char buffer[4096];
            for (ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0;)
                contents.append(buffer, n);
            if (fd >= 0)
                close(fd);
            e.marker = markerIn(contents);
            e.digest = QCryptographicHash::hash(contents, QCryptographicHash::Sha1);
        }
        state.entries.insert(id, e);
    }
    closedir(dir);
}

inline DiskState diskState(const QString &folder)
{
    DiskState state;
    walk(QFile::encodeName(folder), QByteArray(), state);
    return state;
}

// What the trash holds; tests empty it before each run they check.
inline DiskState trashState()
{
    return diskState(QFile::decodeName(fs::homeTrashPath() + "/files"));
}

inline void emptyTrash()
{
    QDir(QFile::decodeName(fs::homeTrashPath())).removeRecursively();
}

// How the state `is` differs from `was`: an entry gone, new, or another
// path or contents for the same entry.
inline QStringList differences(const DiskState &was, const DiskState &is)
{
    QStringList found;
    for (auto it = was.entries.cbegin(); it != was.entries.cend(); ++it) {
        const auto now = is.entries.constFind(it.key());
        if (now == is.entries.cend())
            found << QStringLiteral("%1 is gone").arg(QString::fromUtf8(it->path));
        else if (now->path != it->path || now->digest != it->digest)
            found << QStringLiteral("%1 is now %2").arg(QString::fromUtf8(it->path), QString::fromUtf8(now->path));
    }
    for (auto it = is.entries.cbegin(); it != is.entries.cend(); ++it) {
        if (!was.entries.contains(it.key()))
            found << QStringLiteral("%1 is new").arg(QString::fromUtf8(it->path));
    }
    return found;
}

// The name of the entry in the folder that holds `e` or is `e`.
inline QByteArray topNameOf(const Entry &e)
{
    const qsizetype slash = e.path.indexOf('/');
    return slash < 0 ? e.path : e.path.left(slash);
}

// Every path under a folder with its kind and contents, in order: equal
// fingerprints mean nothing in the folder changed.
inline QByteArrayList fingerprint(const QString &folder)
{
    QByteArrayList lines;
    for (const Entry &e : diskState(folder).entries)
        lines << e.path + '|' + e.kind + '|' + e.digest.toHex();
    std::sort(lines.begin(), lines.end());
    return lines;
}

// What lies beside the source folder in `parent`: the sentinel folder's
// fingerprint and the parent's listing.
inline QByteArrayList outsideOf(const QString &parent)
{
    QByteArrayList lines = fingerprint(parent + QStringLiteral("/sentinel"));
    lines << testing::listing(parent).join(QLatin1Char('|')).toUtf8();
    return lines;
}

// What a run was set up to do, taken from the window just before it runs.
struct Plan
{
    RunSettings settings;
    // The listed entries in the list's order, raw names.
    QByteArrayList rows;
    // Those whose entry meets the delete condition.
    QSet<QByteArray> matching;
    // The names a run would give the rows that survive step 1, by row.
    QHash<QByteArray, QString> newNames;
};

inline Plan planOf(MainWindow *w)
{
    Plan plan;
    plan.settings = w->settingsPanel().settings();
    const RunSettings &s = plan.settings;
    std::int64_t number = s.start;
    for (const SourceRow &row : testing::lists(w).sourceRows()->rows()) {
        const QByteArray raw = fs::nameBytes(row.name);
        plan.rows << raw;
        if (s.deleteOn && meetsDeleteCondition(row, s.deleteField, s.deleteText, s.deleteRelation)) {
            plan.matching.insert(raw);
            continue;
        }
        plan.newNames.insert(raw, composeNewName(s, row.name, number++));
    }
    return plan;
}

// The number at the end of a counter label, 0 when it shows none.
inline qint64 counterOf(const QLabel *label)
{
    const QString text = label->text();
    const qsizetype colon = text.indexOf(QStringLiteral("："));
    return colon < 0 ? 0 : leadingNumber(text.mid(colon + 1).remove(QLatin1Char(',')));
}

// The checks after a run. `failed` is the failure dialog's count, -1 when
// it did not appear; `w` is null for a run that was cut off, whose counters
// and dialog are not checked. Returns what went wrong, empty when nothing
// did.
inline QStringList check(const DiskState &before, const DiskState &after, const Plan &plan, MainWindow *w,
                         qint64 failed, const QByteArrayList &outsideBefore, const QByteArrayList &outsideAfter)
{
    QStringList problems;
    const auto problem = [&problems](const QString &text) { problems << text; };

    if (outsideBefore != outsideAfter)
        problem(QStringLiteral("something outside the folder changed"));

    // Files by their markers: each exactly once, in the folder or, when
    // its top entry met the delete condition, in the trash.
    const DiskState trash = trashState();
    QHash<QByteArray, int> count;
    QSet<QByteArray> trashed;
    for (const Entry &e : after.entries)
        if (!e.marker.isEmpty())
            ++count[e.marker];
    for (const Entry &e : trash.entries)
        if (!e.marker.isEmpty()) {
            ++count[e.marker];
            trashed.insert(e.marker);
        }
    const auto deletable = [&plan](const Entry &e) { return plan.matching.contains(topNameOf(e)); };
    for (const Entry &e : before.entries) {
        if (e.marker.isEmpty())
            continue;
        const int n = count.value(e.marker);
        if (n > 1)
            problem(QStringLiteral("%1 is there %2 times").arg(QString::fromUtf8(e.path)).arg(n));
        else if (n == 0)
            problem(QStringLiteral("%1 was lost").arg(QString::fromUtf8(e.path)));
        else if (trashed.contains(e.marker) && !deletable(e))
            problem(QStringLiteral("%1 went to the trash").arg(QString::fromUtf8(e.path)));
    }
    // Every entry keeps its contents (or its link text), where it is or in
    // the trash.
    int vanished = 0;
    int survivors = 0;
    bool unreported = false;
    for (auto it = before.entries.begin(); it != before.entries.end(); ++it) {
        const Entry &old = it.value();
        auto now = after.entries.constFind(it.key());
        const bool listed = old.top && plan.rows.contains(old.name);
        if (now == after.entries.cend()) {
            now = trash.entries.constFind(it.key());
            if (now == trash.entries.cend() || !deletable(old))
                problem(QStringLiteral("%1 vanished").arg(QString::fromUtf8(old.path)));
            else if (now->digest != old.digest)
                problem(QStringLiteral("%1 changed its contents in the trash").arg(QString::fromUtf8(old.path)));
            else if (old.top)
                ++vanished;
            continue;
        }
        if (now->digest != old.digest)
            problem(QStringLiteral("%1 changed its contents").arg(QString::fromUtf8(old.path)));
        if (!listed)
            continue;
        if (plan.matching.contains(old.name)) {
            // Meant to go: staying is a failure, which must be reported.
            unreported = true;
            continue;
        }
        ++survivors;
        // Still at its place under its old name though meant to change it:
        // a failure, which must have been reported.
        if (now->top && now->name == old.name && fs::nameText(old.name) != plan.newNames.value(old.name))
            unreported = true;
    }
    // Nothing new appears but the run's folders.
    for (auto it = after.entries.begin(); it != after.entries.end(); ++it)
        if (!before.entries.contains(it.key()) && it->kind != 'd')
            problem(QStringLiteral("%1 appeared").arg(QString::fromUtf8(it->path)));

    if (!w)
        return problems;
    if (unreported && failed < 0)
        problem(QStringLiteral("something failed and no dialog said so"));
    const qint64 deletedShown = counterOf(testing::runStatus(w).deletedCount());
    if (deletedShown != vanished)
        problem(QStringLiteral("deleted counter %1, deleted on disk %2").arg(deletedShown).arg(vanished));
    const qint64 renamedShown = counterOf(testing::runStatus(w).renamedCount());
    if (failed < 0 && renamedShown != survivors)
        problem(QStringLiteral("renamed counter %1 with no failure, %2 entries kept").arg(renamedShown).arg(survivors));
    if (renamedShown > survivors)
        problem(QStringLiteral("renamed counter %1 above the %2 entries kept").arg(renamedShown).arg(survivors));
    return problems;
}

// The failure dialog's count from what the desktop was shown, -1 when none
// appeared; its count must match its lines.
inline qint64 failureCount(const testing::FakeDesktop &desktop, QStringList &problems)
{
    for (const testing::FakeDesktop::Asked &asked : desktop.cautions) {
        if (asked.message != QStringLiteral("処理できなかった項目があります。"))
            continue;
        const qint64 n = leadingNumber(asked.explanation.mid(asked.explanation.indexOf(QStringLiteral("：")) + 1));
        if (n != asked.details.split(QLatin1Char('\n')).size())
            problems << QStringLiteral("the failure dialog counts %1 but lists %2").arg(n).arg(asked.details);
        return n;
    }
    return -1;
}

} // namespace invariants
