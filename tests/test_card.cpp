// Camera cards and other file systems. An exFAT image mounted through FUSE,
// as a card reader gives it: names that differ only by letter case are one
// entry there, so a case-only rename goes through, a clash by case is a
// clash in the preview as in the run, and the run is undone exactly. An
// overlay mount, as in containers and live systems: an entry copied up
// when it changes keeps its inode but not its birth time, and runs and
// undo work there all the same.

#include "CardImage.h"
#include "CoreTestSupport.h"

#include "core/journal/JournalReader.h"
#include "core/platform/LetterCase.h"
#include "core/run/RunPlan.h"
#include "core/run/RunUndo.h"


using namespace testing;

namespace {

// An overlay of an empty upper folder on a lower one, mounted for the life
// of the object (root only).
class OverlayMount
{
public:
    explicit OverlayMount(const QString &root) : m_merged(root + QStringLiteral("/merged"))
    {
        for (const char *folder : {"lower", "upper", "work", "merged"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder));
        const QByteArray options = "lowerdir=" + QFile::encodeName(root) + "/lower,upperdir=" + QFile::encodeName(root)
                                   + "/upper,workdir=" + QFile::encodeName(root) + "/work";
        m_mounted = geteuid() == 0
                    && mount("overlay", QFile::encodeName(m_merged).constData(), "overlay", 0, options.constData()) == 0;
    }
    ~OverlayMount()
    {
        if (m_mounted)
            umount2(QFile::encodeName(m_merged).constData(), MNT_DETACH);
    }
    OverlayMount(const OverlayMount &) = delete;
    OverlayMount &operator=(const OverlayMount &) = delete;

    bool isMounted() const { return m_mounted; }
    const QString &path() const { return m_merged; }

private:
    QString m_merged;
    bool m_mounted = false;
};

QStringList planFailures(const QString &folder, const RunSettings &s)
{
    const FolderIntake intake = takeInFolder(folder);
    const RunPlan plan = planRun(std::make_shared<const std::vector<SourceRow>>(intake.rows), s, folder);
    QStringList names;
    for (const Failure &failure : plan.failures)
        names << failure.name;
    return names;
}

std::vector<Failure> runOn(const QString &folder, const RunSettings &s)
{
    const FolderIntake intake = takeInFolder(folder);
    RunEngine engine(intake.rows, s, openedFolder(folder), journalFor(folder, intake));
    runToCompletion(engine);
    return engine.failures();
}

// Undoes the newest run to its end: what it left, or why it could not
// begin, under the journal's name.
std::vector<Failure> undoNewestRun()
{
    const QString journal = runToUndo(journalFolder())->run.journalPath;
    FileResult opened;
    const std::unique_ptr<RunUndo> undo = RunUndo::open(checkedJournal(journal), opened);
    if (!undo)
        return {{journal, opened.reason}};
    while (!undo->finished())
        undo->undoFor(std::chrono::hours(1));
    return undo->failures();
}

// New base name "card", numbers from 0, grouped by extension, entries
// with the extension `trashed` deleted.
RunSettings renameSortAndTrash(const QString &trashed)
{
    RunSettings s;
    s.replaceBase = true;
    s.newBase = QStringLiteral("card");
    s.start = 0;
    s.makeFolders = true;
    s.grouping = Grouping::Extension;
    s.deleteOn = true;
    s.deleteField = DeleteField::Extension;
    s.deleteText = trashed;
    return s;
}

RunSettings newExtension(const QString &extension)
{
    return runSettings().extension(extension);
}

} // namespace

class CardTest : public QObject
{
    Q_OBJECT

    CaseFolders m_folders;
    QString m_case; // the folder of the case under way

private slots:
    void init()
    {
        m_case = m_folders.fresh();
        keepJournalsIn(m_case + QStringLiteral("/state"));
    }

    // Whether a folder ignores case is told by the folder: an ordinary
    // folder here tells names apart, the card does not.
    void theFolderTellsWhetherItIgnoresCase()
    {
        const QString plain = m_case + QStringLiteral("/plain");
        makeFolder(plain, {{"IMG_0001.JPG", "1"}});
        QVERIFY(!openedFolder(plain).ignoresCase());
        CardImage card(m_case);
        if (!card.isMounted())
            QSKIP(qPrintable(card.whyNotMounted()));
        makeFolder(card.path(), {{"IMG_0001.JPG", "1"}});
        QVERIFY(openedFolder(card.path()).ignoresCase());
    }

    // exfat-fuse, as many FUSE file systems, takes no RENAME_NOREPLACE:
    // renames there go the long way (the new name claimed first), and
    // still never replace an entry, whatever the case of its name.
    void renamesWithoutTheNoReplaceFlagReplaceNothing()
    {
        CardImage card(m_case);
        if (!card.isMounted())
            QSKIP(qPrintable(card.whyNotMounted()));
        makeFolder(card.path(), {{"a.jpg", "a"}, {"b.jpg", "b"}, {"c.jpg", "c"}});
        const QByteArray folder = QFile::encodeName(card.path());
        QCOMPARE(renameat2(AT_FDCWD, folder + "/a.jpg", AT_FDCWD, folder + "/d.jpg", RENAME_NOREPLACE), -1);
        QCOMPARE(errno, EINVAL);
        const OpenFolder opened = openedFolder(card.path());
        QCOMPARE(opened.rename(QStringLiteral("a.jpg"), QStringLiteral("b.jpg")).error, EEXIST);
        QCOMPARE(opened.rename(QStringLiteral("a.jpg"), QStringLiteral("B.JPG")).error, EEXIST);
        QVERIFY(opened.rename(QStringLiteral("c.jpg"), QStringLiteral("d.jpg")).ok);
        QCOMPARE(listing(card.path()), (QStringList{"a.jpg", "b.jpg", "d.jpg"}));
        QCOMPARE(readFile(card.path() + QStringLiteral("/b.jpg")), QByteArray("b"));
    }

    // New extension "jpg" on IMG_0001.JPG ...: the preview foresees no
    // problem, the run renames every one, contents kept, and undo gives
    // the very names back.
    void caseOnlyRenamesGoThroughAndAreUndone()
    {
        CardImage card(m_case);
        if (!card.isMounted())
            QSKIP(qPrintable(card.whyNotMounted()));
        const QString dcim = card.path() + QStringLiteral("/DCIM");
        makeFolder(dcim, {{"IMG_0001.JPG", "1"}, {"IMG_0002.JPG", "2"}, {"IMG_0003.JPG", "3"}});
        QVERIFY(planFailures(dcim, newExtension(QStringLiteral("jpg"))).isEmpty());
        const std::vector<Failure> failures = runOn(dcim, newExtension(QStringLiteral("jpg")));
        QVERIFY2(failures.empty(), qPrintable(failedNames(failures).join(' ')));
        QCOMPARE(listing(dcim), (QStringList{"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"}));
        QCOMPARE(readFile(dcim + QStringLiteral("/IMG_0002.jpg")), QByteArray("2"));

        FileResult opened;
        const std::unique_ptr<RunUndo> undo =
            RunUndo::open(checkedJournal(runToUndo(journalFolder())->run.journalPath), opened);
        QVERIFY2(undo, qPrintable(opened.reason));
        QCOMPARE(undo->total(), 6);
        while (!undo->finished())
            undo->undoFor(std::chrono::hours(1));
        QVERIFY2(undo->failures().empty(), qPrintable(failedNames(undo->failures()).join(' ')));
        QCOMPARE(listing(dcim), (QStringList{"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"}));
        QCOMPARE(readFile(dcim + QStringLiteral("/IMG_0003.JPG")), QByteArray("3"));
    }

    // Two entries whose new names differ only by case: one entry's name on
    // the card, so the second is a clash, foreseen by the preview and met
    // by the run alike; on an ordinary folder both are renamed.
    void aClashByCaseIsAClash()
    {
        CardImage card(m_case);
        if (!card.isMounted())
            QSKIP(qPrintable(card.whyNotMounted()));
        for (const QString &folder : {m_case + QStringLiteral("/ordinary"), card.path()}) {
            makeFolder(folder, {{"A.JPG", "A"}, {"a.png", "a"}});
            const bool onCard = folder == card.path();
            const QStringList foreseen = planFailures(folder, newExtension(QStringLiteral("jpg")));
            QCOMPARE(foreseen, onCard ? QStringList{"a.png"} : QStringList());
            QCOMPARE(failedNames(runOn(folder, newExtension(QStringLiteral("jpg")))), foreseen);
            QCOMPARE(listing(folder), onCard ? (QStringList{"A.jpg", "a.png"}) : (QStringList{"A.jpg", "a.jpg"}));
        }
    }

    // Renamed, sorted into folders and trashed on a card, the card taken
    // out and put back, undone: the folder is exactly as before, though
    // every entry and folder has a new inode number since.
    void aRunIsUndoneAfterTheCardIsPutBack()
    {
        CardImage card(m_case);
        if (!card.isMounted())
            QSKIP(qPrintable(card.whyNotMounted()));
        const QString dcim = card.path() + QStringLiteral("/DCIM");
        makeFolder(dcim, {{"IMG_0001.JPG", "1"}, {"IMG_0002.JPG", "22"}, {"MOV_0003.MOV", "333"}, {"IMG_0004.TMP", "4"}});
        QDir().mkpath(dcim + QStringLiteral("/100CANON"));
        const Tree before = treeOf(dcim, TreeMark::ModifiedTime);
        const FileId folderBefore = openedFolder(dcim).id();
        const std::vector<Failure> failures = runOn(dcim, renameSortAndTrash(QStringLiteral("TMP")));
        QVERIFY2(failures.empty(), qPrintable(failedNames(failures).join(' ')));
        QCOMPARE(listing(dcim), (QStringList{"JPG", "MOV", "card0"}));
        QCOMPARE(listing(dcim + QStringLiteral("/JPG")), (QStringList{"card1.JPG", "card2.JPG"}));

        // Numbers are handed out as entries are first looked at: other
        // entries looked at first take the ones the folder had.
        QVERIFY2(card.remount(), qPrintable(card.whyNotMounted()));
        makeFolder(card.path() + QStringLiteral("/MISC"), {{"a", "a"}, {"b", "b"}});
        QVERIFY2(openedFolder(dcim).id() != folderBefore, "the card keeps its numbers: nothing is tried");
        const QStringList failed = failedNames(undoNewestRun());
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(' ')));
        QCOMPARE(treeOf(dcim, TreeMark::ModifiedTime), before);
    }

    // Undo on a card put back touches only what is as the run left it: an
    // entry changed since stays as it is, and another card put in its
    // place, with the same folder and names, is not the folder of the run.
    void onACardPutBackOnlyWhatTheRunLeftIsUndone()
    {
        CardImage card(m_case);
        if (!card.isMounted())
            QSKIP(qPrintable(card.whyNotMounted()));
        const QString dcim = card.path() + QStringLiteral("/DCIM");
        makeFolder(dcim, {{"IMG_0001.JPG", "1"}, {"IMG_0002.JPG", "22"}});
        const std::vector<Failure> failures = runOn(dcim, renameSortAndTrash(QStringLiteral("TMP")));
        QVERIFY2(failures.empty(), qPrintable(failedNames(failures).join(' ')));
        QVERIFY2(card.remount(), qPrintable(card.whyNotMounted()));
        QFile edited(dcim + QStringLiteral("/JPG/card1.JPG"));
        QVERIFY(edited.open(QIODevice::Append));
        edited.write("edited");
        edited.close();
        const QString journal = runToUndo(journalFolder())->run.journalPath;
        QCOMPARE(failedNames(undoNewestRun()), (QStringList{"JPG", "JPG/card1.JPG"}));
        QCOMPARE(listing(dcim), (QStringList{"IMG_0001.JPG", "JPG"}));
        QCOMPARE(listing(dcim + QStringLiteral("/JPG")), QStringList{"card1.JPG"});

        // The same names on another card: nothing is done there.
        QVERIFY2(card.replaceWithAnother(), qPrintable(card.whyNotMounted()));
        makeFolder(dcim + QStringLiteral("/JPG"), {{"card1.JPG", "22"}});
        const Tree other = treeOf(dcim, TreeMark::ModifiedTime);
        FileResult opened;
        QVERIFY(!RunUndo::open(checkedJournal(journal), opened));
        QCOMPARE(opened.reason, QStringLiteral("処理の後に別のフォルダに置き換えられています"));
        QCOMPARE(treeOf(dcim, TreeMark::ModifiedTime), other);
    }

    // Renamed, sorted into folders and trashed on an overlay mount, whose
    // entries are still in its lower folder: every change is made (a
    // rename copies an entry up, with a new birth time, and the move after
    // it is not refused for that), and undo gives the folder back exactly.
    void runsAndUndoOnAnOverlay()
    {
        const QString root = m_case + QStringLiteral("/overlay");
        makeFolder(root + QStringLiteral("/lower/photos"), {{"a.jpg", "a"}, {"b.png", "b"}, {"c.tmp", "c"}});
        OverlayMount overlay(root);
        if (!overlay.isMounted())
            QSKIP("mounting an overlay needs root");
        const QString photos = overlay.path() + QStringLiteral("/photos");
        const Tree before = treeOf(photos);
        RunSettings s = runSettings()
            .renameTo(QStringLiteral("p"))
            .from(1)
            .groupBy(Grouping::Extension)
            .deleteWhen(DeleteField::Extension, QStringLiteral("tmp"));
        const std::vector<Failure> failures = runOn(photos, s);
        QVERIFY2(failures.empty(), qPrintable(failedNames(failures).join(' ')));
        QCOMPARE(listing(photos), (QStringList{"jpg", "png"}));
        QCOMPARE(listing(photos + QStringLiteral("/jpg")), (QStringList{"p1.jpg"}));

        const QStringList failed = failedNames(undoNewestRun());
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(' ')));
        QCOMPARE(treeOf(photos), before);
    }
};

QUILLET_CORE_TEST_MAIN(CardTest)
#include "test_card.moc"
