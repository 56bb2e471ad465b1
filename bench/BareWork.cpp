#include "bench/BareWork.h"

#include "bench/Fixture.h"

#include <QEventLoop>
#include <QTimer>

#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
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
        if (statx(dirFd, d->d_name, 0, STATX_TYPE | STATX_SIZE | STATX_BTIME | STATX_MTIME, &st) != 0)
            continue;
        const time_t when = (st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : st.stx_mtime.tv_sec;
        struct tm local;
        localtime_r(&when, &local);
        char date[32];
        strftime(date, sizeof date, "%Y/%m/%d", &local);
        const bool folder = S_ISDIR(st.stx_mode);
        table.push_back({prefix + name, st.stx_size, date, folder});
        if (recursive && folder) {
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
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        const std::string from = photoName(i);
        ok = (checks == Checks::None || isListedEntry(fd, from)) &&
             renameat2(fd, from.c_str(), fd, renamedName(i).c_str(), RENAME_NOREPLACE) == 0;
    }
    close(fd);
    return ok;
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
    if (checks == Checks::AsARun && !collect(folder, count))
        return false;
    if (!bareRenames(folder, count, checks))
        return false;
    if (grouping) {
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || mkdirat(fd, "jpg", 0777) != 0)
            return false;
        bool ok = true;
        for (int i = 0; i < count && ok; ++i) {
            const std::string name = renamedName(i);
            // As a run does: the folder is still the one made, the entry the
            // one listed.
            ok = (checks == Checks::None || (isListedEntry(fd, "jpg") && isListedEntry(fd, name))) &&
                 renameat2(fd, name.c_str(), fd, ("jpg/" + name).c_str(), RENAME_NOREPLACE) == 0;
        }
        close(fd);
        if (!ok)
            return false;
    }
    return bareRecursiveListing(folder) == count + (grouping ? 1 : 0);
}

} // namespace bench
