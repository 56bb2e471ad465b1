#pragma once

// What every test needs, with or without a window: a home of its own, files
// to work on, and a disk that is full.

#include "core/job/FolderIntake.h"
#include "core/journal/JournalFiles.h"
#include "core/journal/JournalReader.h"
#include "core/journal/RunJournal.h"
#include "core/journal/UndoJournal.h"
#include "core/platform/FileName.h"
#include "core/run/RunEngine.h"
#include "core/run/RunUndo.h"
#include "core/run/RunSteps.h"
#include "tests/RunSettingsBuilder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <ftw.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <utility>

namespace testing {

// The variables that place a home and its config, data, cache, state
// folders (and with HOME the Desktop) inside `home`, with a session bus
// that is not there, so that no test reaches the user's file manager.
inline QList<std::pair<const char *, QString>> homeVariables(const QString &home)
{
    return {{"HOME", home},
            {"XDG_CONFIG_HOME", home + QStringLiteral("/.config")},
            {"XDG_DATA_HOME", home + QStringLiteral("/.local/share")},
            {"XDG_CACHE_HOME", home + QStringLiteral("/.cache")},
            {"XDG_STATE_HOME", home + QStringLiteral("/.local/state")},
            {"DBUS_SESSION_BUS_ADDRESS", QStringLiteral("unix:path=") + home + QStringLiteral("/no-session-bus")}};
}

// Points HOME, the config folder and with them the Desktop at a temporary
// folder, so that no test touches the user's files. Call before the
// QApplication exists.
inline QString isolateHome()
{
    static QTemporaryDir home;
    for (const auto &[name, value] : homeVariables(home.path()))
        qputenv(name, value.toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return home.path();
}

// The environment for starting the program itself as a process, with its
// home, config, data, state and Desktop folders inside `home`.
inline QProcessEnvironment environmentWithHome(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : homeVariables(home))
        env.insert(QString::fromLatin1(name), value);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// The config folder, inside the test's home.
inline QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// The preferences file the program reads at start and writes at quit.
inline QString prefPath()
{
    return configFolder() + QStringLiteral("/.quillet_prefs");
}

// Takes the preferences file away, or whatever stands in its place.
inline void removePreferences()
{
    QFile::remove(prefPath());
    QDir(prefPath()).removeRecursively();
}

// Writes a file with the given contents, creating its folder. The path
// becomes bytes as the program's own names do (fs::nameBytes), so that a
// name read from bytes that are not UTF-8 makes those bytes again: Qt's
// own file names would make U+FFFD of them.
inline void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).path());
    const int fd = open(fs::nameBytes(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    QVERIFY2(fd >= 0, qPrintable(path));
    QFile file;
    QVERIFY(file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(file.write(contents), contents.size());
}

// Makes the folder `path` holding the given entries; a name ending in "/"
// is a folder.
inline void makeFolder(const QString &path, const QMap<QString, QByteArray> &entries)
{
    QDir().mkpath(path);
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it.key().endsWith(QLatin1Char('/')))
            QDir().mkpath(path + QLatin1Char('/') + it.key());
        else
            writeFile(path + QLatin1Char('/') + it.key(), it.value());
    }
}

// The names in a folder, hidden ones too, in name order.
inline QStringList listing(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// The contents of a file, its path made bytes as writeFile makes them.
inline QByteArray readFile(const QString &path)
{
    const int fd = open(fs::nameBytes(path).constData(), O_RDONLY | O_CLOEXEC);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return QByteArray();
    return file.readAll();
}

// The temporary folders of a suite: one root that goes with the suite and,
// inside it, a new folder for each case that asks, so that no case meets
// what another left behind.
class CaseFolders
{
public:
    // A new folder holding `entries` (see makeFolder), beside the earlier
    // cases' folders.
    QString fresh(const QMap<QString, QByteArray> &entries = {})
    {
        ++m_made;
        const QString folder = current();
        makeFolder(folder, entries);
        return folder;
    }
    // The folder fresh() made last.
    QString current() const { return folderNumbered(m_made); }
    // The folder fresh() makes next.
    QString upcoming() const { return folderNumbered(m_made + 1); }
    // A path in the root, beside the cases' folders.
    QString filePath(const QString &name) const { return m_root.filePath(name); }

private:
    QString folderNumbered(int number) const { return m_root.filePath(QStringLiteral("case%1").arg(number)); }

    QTemporaryDir m_root;
    int m_made = 0;
};

// Keeps the journals in `stateFolder` (the state folder the program finds
// them in), so that a case sees only the journals of its own runs.
inline void keepJournalsIn(const QString &stateFolder)
{
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateFolder));
}

// Whether a folder refuses every change, for root too: the immutable
// attribute where the file system has one, else no write permission
// (which root ignores).
inline bool setUnwritable(const QString &folder, bool on)
{
    const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    bool done = false;
    if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0)
        close(fd);
    if (done)
        return true;
    if (geteuid() == 0)
        return false;
    return QFile::setPermissions(folder, on ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                            : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A small file system of its own mounted over a folder, which fill() then
// fills up, so that writing there fails for lack of space as on a full
// disk. Mounting needs root: isMounted() tells whether it worked.
class FullDisk
{
public:
    explicit FullDisk(const QString &folder) : m_folder(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        m_mounted = geteuid() == 0 && mount("quillet-test", m_folder.constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullDisk()
    {
        if (m_mounted)
            umount2(m_folder.constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool isMounted() const { return m_mounted; }

    // Mounts it read-only, or writable again, as a card's lock switch does.
    bool setReadOnly(bool readOnly)
    {
        return mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), "size=64k") == 0;
    }

    // Writes a filler file until the file system refuses more.
    void fill()
    {
        const int fd = open((m_folder + "/.filler").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const QByteArray block(4096, 'f');
        while (fd >= 0 && write(fd, block.constData(), 4096) > 0) {
        }
        QVERIFY(fd >= 0 && errno == ENOSPC);
        close(fd);
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// Removes a folder and everything in it by the names' very bytes, which
// Qt's own removal cannot give for names that are not UTF-8.
inline void removeTree(const QByteArray &path)
{
    const auto remove = [](const char *entry, const struct stat *, int kind, struct FTW *) {
        return kind == FTW_DP ? rmdir(entry) : unlink(entry);
    };
    QCOMPARE(nftw(path.constData(), remove, 16, FTW_DEPTH | FTW_PHYS), 0);
}

// The names of failures in name order.
inline QStringList failedNames(const std::vector<Failure> &failures)
{
    QStringList names;
    for (const Failure &failure : failures)
        names << failure.name;
    names.sort();
    return names;
}

// The folder at `path`, opened for a run.
inline OpenFolder openedFolder(const QString &path)
{
    FileResult result;
    return OpenFolder::open(path, result);
}

// A folder or an entry told by the inode `id`, for journals written by hand.
inline FolderIdentity folderWithId(FileId id)
{
    FolderIdentity folder;
    folder.id = id;
    return folder;
}
inline EntryIdentity entryWithId(FileId id)
{
    EntryIdentity entry;
    entry.id = id;
    return entry;
}

// A journal, in the usual place, for a run on the folder `intake` read.
inline RunJournal journalFor(const QString &folder, const FolderIntake &intake)
{
    FileResult started;
    RunJournal journal = RunJournal::start(journalFolder(), folder, openedFolder(folder).identity(), 20, started);
    [&] { QCOMPARE(openedFolder(folder).id(), intake.folder); }();
    [&] { QVERIFY2(started.ok, qPrintable(started.reason)); }();
    return journal;
}

// Everything under a folder, by raw relative path: kind, inode (or, where
// inode numbers are made up at each mount, modification time) and, for a
// file, its contents.
using Tree = QMap<QByteArray, QByteArray>;
enum class TreeMark { Inode, ModifiedTime };

inline void addToTree(const QByteArray &root, const QByteArray &relative, Tree &tree, TreeMark mark = TreeMark::Inode)
{
    DIR *dir = opendir((root + relative).constData());
    if (!dir)
        return;
    while (const dirent *entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = relative + '/' + name;
        struct stat st;
        if (lstat((root + path).constData(), &st) != 0)
            continue;
        QByteArray described = mark == TreeMark::Inode
            ? QByteArray::number(qulonglong(st.st_ino))
            : QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
        if (S_ISDIR(st.st_mode)) {
            tree.insert(path, "folder " + (mark == TreeMark::Inode ? described : QByteArray()));
            addToTree(root, path, tree, mark);
        } else {
            QByteArray contents(4096, 0);
            const int fd = ::open((root + path).constData(), O_RDONLY);
            contents.resize(fd >= 0 ? std::max<ssize_t>(read(fd, contents.data(), contents.size()), 0) : 0);
            if (fd >= 0)
                close(fd);
            tree.insert(path, "file " + described + ' ' + contents);
        }
    }
    closedir(dir);
}

inline Tree treeOf(const QString &folder, TreeMark mark = TreeMark::Inode)
{
    Tree tree;
    addToTree(QFile::encodeName(folder), QByteArray(), tree, mark);
    return tree;
}

inline QByteArray rawPath(const QString &folder, const QByteArray &name)
{
    return QFile::encodeName(folder) + '/' + name;
}

inline void makeRawFile(const QString &folder, const QByteArray &name, const QByteArray &contents)
{
    const int fd = ::open(rawPath(folder, name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QVERIFY(fs::writeAll(fd, contents));
    close(fd);
}

// The journal `path`, opened for undo and checked whole (however the check
// went: checked() says).
inline std::unique_ptr<UndoJournal> checkedJournal(const QString &path)
{
    FileResult opened;
    std::unique_ptr<UndoJournal> journal = UndoJournal::open(path, opened);
    [&] { QVERIFY2(journal, qPrintable(opened.reason)); }();
    if (journal) {
        while (!journal->checkFor(std::chrono::hours(1))) {
        }
    }
    return journal;
}

// Undoes the newest run that is not undone yet, to its end or its stop, in
// small slices as the window does; its failures.
inline std::vector<Failure> undoLatest()
{
    const std::optional<FoundRun> latest = runToUndo(journalFolder());
    [&] { QVERIFY(latest && latest->isReadable()); }();
    if (!latest)
        return {};
    std::unique_ptr<UndoJournal> journal = checkedJournal(latest->run.journalPath);
    if (!journal)
        return {};
    FileResult opened;
    const std::unique_ptr<RunUndo> undo = RunUndo::open(std::move(journal), opened);
    [&] { QVERIFY2(undo, qPrintable(opened.reason)); }();
    if (!undo)
        return {};
    while (!undo->isOver())
        undo->undoFor(std::chrono::milliseconds(1));
    [&] { QVERIFY(undo->recordOutcome().ok); }();
    return undo->failures();
}

// The journal of a run on `folder` (its identity made up) that has
// recorded 3000 renames, "photo 0.jpg" to "p0.jpg" and so on: longer than
// the head and tail a summary reads.
inline RunJournal longJournal(const QString &folder)
{
    FileResult started;
    RunJournal journal = RunJournal::start(journalFolder(), folder, folderWithId(FileId{1, 2}), 20, started);
    [&] { QVERIFY(started.ok); }();
    for (int i = 0; i < 3000; ++i)
        journal.willDo(JournalAction::Rename, QString(), QStringLiteral("photo %1.jpg").arg(i),
                       QStringLiteral("p%1.jpg").arg(i), entryWithId(FileId{1, quint64(i)}));
    return journal;
}

// Runs `run` to its end, the per-folder renaming included.
inline void runToCompletion(RunEngine &run)
{
    while (run.step() != RunStep::Complete)
        run.doItemsFor(std::chrono::hours(1));
    if (run.settings().makeFolders && run.settings().order == FolderOrder::NumberPerFolder)
        QVERIFY(run.renamePerFolderFor(std::chrono::hours(1)));
    // As the window does before it shows completion.
    QVERIFY(run.journalCaughtUp(std::chrono::hours(1)));
}

// Whether this process has the file at `path` open.
inline bool isOpenHere(const QString &path)
{
    const QDir fds(QStringLiteral("/proc/self/fd"));
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() == canonical)
            return true;
    }
    return false;
}

} // namespace testing

// A test main that isolates the home folder before the application exists;
// no window, no display.
#define QUILLET_CORE_TEST_MAIN(TestClass)                                                                              \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        testing::isolateHome();                                                                                        \
        QCoreApplication application(argc, argv);                                                                      \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
