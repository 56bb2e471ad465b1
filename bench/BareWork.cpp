/*
 * Does a run's listing, renaming and grouping with little more than system calls, as times to
 * compare against. Both listings fill one table through the recursive listInto. bareRun chains the
 * optional first check, bareRenames, the moves into "jpg" and a recursive listing whose count
 * decides success, and stops at the first step that fails. Entries are named relative to an open
 * descriptor of their folder. apart runs any such work in a forked child and takes the result from
 * a pipe.
 */
#include "bench/BareWork.h"

#include "bench/Fixture.h"
#include "core/platform/RenameNoReplace.h"

#include <QEventLoop>
#include <QTimer>

#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bench {

namespace {

struct Entry
{
    std::string name;
    std::uint64_t size;
    std::string date;
    bool folder;
};

void listInto(int dirFd, const std::string &prefix, bool recursive, std::vector<Entry> &table)
{
    // fdopendir takes dirFd over, so closedir ends it too; only when it fails must the descriptor
    // be closed here.
    DIR *dir = fdopendir(dirFd);
    if (!dir) {
        close(dirFd);
        return;
    }
    while (dirent *d = readdir(dir)) {
        const std::string name = d->d_name;
        if (name == "." || name == "..")
            continue;
        struct statx st;
        // With no flags a link is described by its target, so a dangling link fails here and is
        // left out of the table.
        if (statx(dirFd, d->d_name, 0, STATX_TYPE | STATX_SIZE | STATX_BTIME | STATX_MTIME, &st) != 0)
            continue;
        // Not every file system records a birth time; the returned mask tells whether the field
        // was filled in.
        const time_t when = (st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : st.stx_mtime.tv_sec;
        struct tm local;
        localtime_r(&when, &local);
        char date[32];
        strftime(date, sizeof date, "%Y/%m/%d", &local);
        const bool folder = S_ISDIR(st.stx_mode);
        table.push_back({prefix + name, st.stx_size, date, folder});
        if (recursive && folder) {
            // O_NOFOLLOW makes this fail for a link to a folder: the link is listed but not
            // entered, so a cycle of links cannot recurse without end. The parent stays open
            // meanwhile, which costs one descriptor per level.
            const int sub = openat(dirFd, d->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0)
                listInto(sub, prefix + name + '/', true, table);
        }
    }
    closedir(dir);
}

long list(const std::string &folder, bool recursive)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::vector<Entry> table;
    // listInto owns the descriptor from here on, so it is not closed in this function.
    listInto(fd, std::string(), recursive, table);
    return static_cast<long>(table.size());
}

// The check a run makes before it acts on an entry: one statx, the entry
// itself and not a link's target.
bool isListedEntry(int dirFd, const std::string &name)
{
    struct statx st;
    return statx(dirFd, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME, &st) == 0;
}

// What a run's first step does when nothing is to be deleted: every entry
// looked at once, in order.
bool collect(const std::string &folder, int count)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        struct statx st;
        ok = statx(fd, photoName(i).c_str(), AT_SYMLINK_NOFOLLOW,
                   STATX_TYPE | STATX_INO | STATX_SIZE | STATX_BTIME | STATX_MTIME, &st) == 0;
    }
    close(fd);
    return ok;
}

// A run's journal, as bare as it gets: one line written before each
// change, synced at the end.
class BareJournal
{
public:
    // For "/tmp/a" the journal is "/tmp/a.journal", beside the folder and not among its entries.
    // With -1 as descriptor, line and close report success and do nothing.
    BareJournal(const std::string &folder, Checks checks)
        : m_path(folder + ".journal"),
          m_fd(checks == Checks::AsARunWithJournal
                   ? open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600)
                   : -1)
    {
    }
    ~BareJournal() { close(); }

    bool line(const std::string &change)
    {
        if (m_fd < 0)
            return true;
        const std::string text = change + " 2049 123456789\n";
        return write(m_fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    bool close()
    {
        if (m_fd < 0)
            return true;
        const bool ok = fdatasync(m_fd) == 0;
        ::close(m_fd);
        // The destructor calls close again after an explicit call; -1 keeps it from closing a
        // number that may by then belong to another file.
        m_fd = -1;
        unlink(m_path.c_str());
        return ok;
    }

private:
    // Must stay declared before m_fd, whose initialiser already reads the path.
    std::string m_path;
    int m_fd;
};

} // namespace

long bareListing(const std::string &folder)
{
    return list(folder, false);
}

long bareRecursiveListing(const std::string &folder)
{
    return list(folder, true);
}

bool bareRenames(const std::string &folder, int count, Checks checks)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    BareJournal journal(folder, checks);
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        const std::string from = photoName(i);
        const std::string to = renamedName(i);
        // The && chain fixes the order: journal line, check, rename. The first failure skips what
        // follows and ends the loop.
        ok = journal.line("rename - " + from + ' ' + to) && (checks == Checks::None || isListedEntry(fd, from)) &&
             fs::renameNoReplace(fd, from.c_str(), fd, to.c_str()) == 0;
    }
    close(fd);
    // After a failed rename close is not reached here, and the journal's destructor does the sync
    // and removal instead.
    return ok && journal.close();
}

bool timerRenames(const std::string &folder, int count)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = true;
    int i = 0;
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Once a rename has failed, ok stays false and the remaining ticks only count up to the
        // end. The first tick acts before i is compared, so count must be at least 1.
        ok = ok && renameat2(fd, photoName(i).c_str(), fd, renamedName(i).c_str(), RENAME_NOREPLACE) == 0;
        if (++i >= count)
            loop.quit();
    });
    timer.start();
    loop.exec();
    close(fd);
    return ok;
}

bool bareRun(const std::string &folder, int count, bool grouping, Checks checks)
{
    if (checks != Checks::None && !collect(folder, count))
        return false;
    if (!bareRenames(folder, count, checks))
        return false;
    if (grouping) {
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // mkdirat fails when "jpg" already exists, so the folder must not hold one from an earlier
        // run.
        if (fd < 0 || mkdirat(fd, "jpg", 0777) != 0)
            return false;
        BareJournal journal(folder, checks);
        bool ok = true;
        for (int i = 0; i < count && ok; ++i) {
            const std::string name = renamedName(i);
            ok = journal.line("move - " + name + " jpg");
            // As a run does: the folder is still the one made, the entry the
            // one listed.
            ok = ok && (checks == Checks::None || (isListedEntry(fd, "jpg") && isListedEntry(fd, name))) &&
                 fs::renameNoReplace(fd, name.c_str(), fd, ("jpg/" + name).c_str()) == 0;
        }
        close(fd);
        if (!ok || !journal.close())
            return false;
    }
    // "jpg" is an entry itself: 1000 photos grouped must list as 1001. Any other entry in the
    // folder makes the result false.
    return bareRecursiveListing(folder) == count + (grouping ? 1 : 0);
}

Apart apart(const std::function<bool()> &work)
{
    int ends[2];
    if (pipe(ends) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        timespec start{}, end{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        Apart done;
        done.ok = work();
        clock_gettime(CLOCK_MONOTONIC, &end);
        // The nanosecond part may be negative and still adds up: from 2.9 s to 4.1 s is 2000 - 800
        // = 1200 ms.
        done.ms = static_cast<double>(end.tv_sec - start.tv_sec) * 1e3 + static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e6;
        const bool told = write(ends[1], &done, sizeof done) == static_cast<ssize_t>(sizeof done);
        // _exit leaves out the exit handlers and the flushing of stdio buffers copied from the
        // parent, whose pending output would otherwise appear twice.
        _exit(told ? 0 : 1);
    }
    // Without closing its own write end the parent would never see the end of the pipe, and would
    // wait for ever if the child died before writing.
    close(ends[1]);
    Apart done;
    const bool heard = child > 0 && read(ends[0], &done, sizeof done) == static_cast<ssize_t>(sizeof done);
    close(ends[0]);
    int status = 0;
    // The test of child comes first because waitpid with -1, the result of a failed fork, would
    // wait for any child.
    const bool ended = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!heard || !ended)
        return {};
    return done;
}

} // namespace bench
