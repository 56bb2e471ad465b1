// What `cmake --install` puts where: the program, its pictures, and what a
// desktop needs to list it and show its icon, without taking over folders.

#include "TestSupport.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

using namespace testing;

namespace {

const QString appId = QStringLiteral(QUILLET_APP_ID);

// The "key=value" lines of a desktop entry's main group.
QMap<QString, QString> desktopEntryKeys(const QString &path)
{
    QMap<QString, QString> keys;
    const QStringList lines = QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

QString firstMatch(const QString &text, const QString &pattern)
{
    return QRegularExpression(pattern).match(text).captured(1);
}

} // namespace

class InstallTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_prefix;

    QString installed(const QString &path) const { return m_prefix.path() + QLatin1Char('/') + path; }

private slots:
    void initTestCase()
    {
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(CMAKE_COMMAND),
                      {"--install", QStringLiteral(QUILLET_BUILD_DIR), "--prefix", m_prefix.path()});
        QVERIFY(install.waitForFinished(60000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());
    }

    void landsInItsPlace_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("pictureSize"); // 0: not a PNG picture

        QTest::newRow("program") << "bin/quillet" << 0;
        QTest::newRow("pictures") << "share/quillet/resources/about_icon.png" << 0;
        QTest::newRow("window icon") << "share/quillet/resources/app_icon_48.png" << 48;
        QTest::newRow("desktop entry") << "share/applications/" + appId + ".desktop" << 0;
        QTest::newRow("metainfo") << "share/metainfo/" + appId + ".metainfo.xml" << 0;
        QTest::newRow("man page") << "share/man/man1/quillet.1" << 0;
        QTest::newRow("home page") << "share/doc/quillet/index.html" << 0;
        QTest::newRow("user guide") << "share/doc/quillet/userguide.html" << 0;
        QTest::newRow("user guide's picture") << "share/doc/quillet/main-window.png" << 0;
        QTest::newRow("scalable icon") << "share/icons/hicolor/scalable/apps/" + appId + ".svg" << 0;
        for (const int size : {48, 128, 256})
            QTest::addRow("%dx%d icon", size, size)
                << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId) << size;
    }

    void landsInItsPlace()
    {
        QFETCH(QString, path);
        QFETCH(int, pictureSize);
        QVERIFY2(QFileInfo(installed(path)).isFile(), qPrintable(path));
        if (pictureSize > 0)
            QCOMPARE(QImage(installed(path)).size(), QSize(pictureSize, pictureSize));
    }

    void theScalableIconIsAPicture()
    {
        const QByteArray svg = readFile(installed("share/icons/hicolor/scalable/apps/" + appId + ".svg"));
        QVERIFY(svg.startsWith("<svg "));
        QVERIFY(svg.contains("viewBox=\"0 0 256 256\""));
    }

    void desktopEntryListsTheProgram_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");

        QTest::newRow("name") << "Name" << "Quillet";
        QTest::newRow("generic name in Japanese") << "GenericName[ja]" << "一括名前変更・仕分け";
        QTest::newRow("comment in Japanese") << "Comment[ja]" << "フォルダの中の項目を一括で名前変更し、フォルダに仕分けます";
        QTest::newRow("command") << "Exec" << "quillet %f";
        // Claiming inode/directory would make Quillet the program that opens
        // every folder; "Open with" still offers it, with a folder for %f.
        QTest::newRow("claims no types of file") << "MimeType" << "";
        QTest::newRow("categories") << "Categories" << "Utility;FileTools;";
        QTest::newRow("icon") << "Icon" << appId;
    }

    void desktopEntryListsTheProgram()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(desktopEntryKeys(installed("share/applications/" + appId + ".desktop")).value(key), value);
    }

    void metainfoNamesTheSameProgram()
    {
        const QString metainfo = QString::fromUtf8(readFile(installed("share/metainfo/" + appId + ".metainfo.xml")));
        QCOMPARE(firstMatch(metainfo, "<id>([^<]*)</id>"), appId);
        QCOMPARE(firstMatch(metainfo, "<launchable type=\"desktop-id\">([^<]*)</launchable>"), appId + ".desktop");
        QCOMPARE(firstMatch(metainfo, "<release version=\"([^\"]*)\""), QApplication::applicationVersion());
    }

    void manPageNamesTheVersion()
    {
        const QString manPage = QString::fromUtf8(readFile(installed("share/man/man1/quillet.1")));
        QCOMPARE(firstMatch(manPage, "^\\.TH QUILLET 1 \"[^\"]*\" \"Quillet ([^\"]*)\""),
                 QApplication::applicationVersion());
    }
};

QUILLET_TEST_MAIN(InstallTest)
#include "test_install.moc"
