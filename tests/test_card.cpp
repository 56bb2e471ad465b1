// Camera cards and other file systems. An exFAT image mounted through FUSE,
// as a card reader gives it: names that differ only by letter case are one
// entry there, so a case-only rename goes through, a clash by case is a
// clash in the preview as in the run, and the run is undone exactly. An
// overlay mount, as in containers and live systems: an entry copied up
// when it changes keeps its inode but not its birth time, and runs and
// undo work there all the same.

#include "CoreTestSupport.h"

#include "core/journal/JournalReader.h"
#include "core/platform/LetterCase.h"
#include "core/run/RunPlan.h"
#include "core/run/RunUndo.h"

#include <QProcess>
#include <QStandardPaths>

using namespace testing;

namespace {

// A 32 MiB exFAT image on a loop device, mounted through exfat-fuse for the
// life of the object. Needs root and exfatprogs and exfat-fuse;
// whyNotMounted() says what was missing.
class CardImage
{
public:
    explicit CardImage(const QString &root) : m_image(root + QStringLiteral("/card.img")), m_mountPoint(root + QStringLiteral("/card"))
    {
        if (geteuid() != 0) {
            m_why = QStringLiteral("mounting a card image needs root");
            return;
        }
        QDir().mkpath(m_mountPoint);
        QFile image(m_image);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(32 << 20)) {
            m_why = QStringLiteral("cannot make the image");
            return;
        }
        image.close();
        QString out;
        if (!run(QStringLiteral("mkfs.exfat"), {QStringLiteral("-L"), QStringLiteral("CARD"), m_image}, out)
            || !run(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), m_image}, out))
            return;
        m_device = out.trimmed();
        if (!run(QStringLiteral("mount.exfat-fuse"), {m_device, m_mountPoint}, out))
            return;
        m_mounted = true;
    }
    ~CardImage()
    {
        QString out;
        if (m_mounted)
            run(QStringLiteral("umount"), {m_mountPoint}, out);
        if (!m_device.isEmpty())
            run(QStringLiteral("losetup"), {QStringLiteral("-d"), m_device}, out);
    }
    CardImage(const CardImage &) = delete;
    CardImage &operator=(const CardImage &) = delete;

    bool isMounted() const { return m_mounted; }
    const QString &whyNotMounted() const { return m_why; }
    const QString &path() const { return m_mountPoint; }

private:
    bool run(const QString &program, const QStringList &arguments, QString &out)
    {
        const QString found = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                                       QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
        if (found.isEmpty()) {
            m_why = program + QStringLiteral(" is missing: the set-up installs it");
            return false;
        }
        QProcess process;
        process.start(found, arguments);
        const bool ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
                        && process.exitCode() == 0;
        out = QString::fromLocal8Bit(process.readAllStandardOutput());
        if (!ok)
            m_why = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return ok;
    }

    QString m_image;
    QString m_mountPoint;
    QString m_device;
    QString m_why;
    bool m_mounted = false;
};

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

        FileResult opened;
        const std::unique_ptr<RunUndo> undo =
            RunUndo::open(checkedJournal(runToUndo(journalFolder())->run.journalPath), opened);
        QVERIFY2(undo, qPrintable(opened.reason));
        while (!undo->finished())
            undo->undoFor(std::chrono::hours(1));
        QVERIFY2(undo->failures().empty(), qPrintable(failedNames(undo->failures()).join(' ')));
        QCOMPARE(treeOf(photos), before);
    }
};

QUILLET_CORE_TEST_MAIN(CardTest)
#include "test_card.moc"
