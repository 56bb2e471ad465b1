// What `cmake --install` puts where: the program, its pictures, and what a
// desktop needs to list it and show its icon, without taking over folders.

#include "TestSupport.h"

#include <QImage>
#include <QLibraryInfo>
#include <QScopeGuard>
#include <QSet>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <algorithm>

using namespace testing;

namespace {

// Runs the real `cmake --install` into temporary prefixes and judges the result from outside:
// files are looked up by path, text files are read and matched, and one test starts the installed
// program and looks at its screen over VNC. One install, made before the tests, serves those that
// only read files; the test of a moved install makes trees of its own, since it renames and
// deletes. The free functions parse, install and compare pictures, and the test slots hold the
// expectations.
const QString appId = QStringLiteral(QUILLET_APP_ID);

// The "key=value" lines of a desktop entry's main group.
QMap<QString, QString> desktopEntryKeys(const QString &path)
{
    QMap<QString, QString> keys;
    const QStringList lines = QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line is cut at its first "=", so a value may hold more of them. Group headers and
        // blank lines have no "=" (index -1) and drop out, as does a line with nothing before it.
        // Locale suffixes stay in the key: "Comment[ja]".
        if (equals > 0 && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

// Gives the first capture group of the first match. With no match the result is empty, so a
// missing element fails the caller's comparison instead of going unnoticed.
QString firstMatch(const QString &text, const QString &pattern)
{
    return QRegularExpression(pattern).match(text).captured(1);
}

// Installs the build into `prefix`; the installer's output when it failed.
QString installInto(const QString &prefix)
{
    // Both output channels are merged so that one readAll() gives errors and progress in the order
    // they came.
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(CMAKE_COMMAND), {"--install", QStringLiteral(QUILLET_BUILD_DIR), "--prefix", prefix});
    // waitForFinished() is also false when the command could not start or ran past a minute. The
    // words added at the end keep the result from being empty then, since callers take an empty
    // string for success.
    if (!install.waitForFinished(60000) || install.exitCode() != 0)
        return QString::fromLocal8Bit(install.readAll()) + QStringLiteral(" (install failed)");
    return {};
}

// A port no one listens on, for a moment.
quint16 freePort()
{
    // Listening without naming a port lets the system choose one. The probe closes on return,
    // which frees the port for the program about to be started; 0 tells the caller that none was
    // found.
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

// What a VNC server shows, read as a client does (RFB 3.3, no password,
// raw pixels): the whole screen, or a null image when it cannot be read.
QImage screenOf(quint16 port)
{
    QTcpSocket vnc;
    vnc.connectToHost(QHostAddress::LocalHost, port);
    if (!vnc.waitForConnected(5000))
        return {};
    // Data arrives in pieces, so this collects until `size` bytes are there or five seconds pass
    // without any. A result shorter than asked for means the server stopped talking.
    const auto read = [&vnc](qint64 size) {
        QByteArray bytes;
        while (bytes.size() < size && (vnc.bytesAvailable() > 0 || vnc.waitForReadyRead(5000)))
            bytes += vnc.read(size - bytes.size());
        return bytes;
    };
    // Reads a big-endian number: the bytes 05 00 give 5 * 256 + 0 = 1280. The cast to quint8
    // matters, as a negative char would set the higher bits too.
    const auto number = [](const QByteArray &bytes, int at, int size) {
        quint32 value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | quint8(bytes[at + i]);
        return value;
    };
    if (!read(12).startsWith("RFB "))
        return {};
    vnc.write("RFB 003.003\n");
    if (number(read(4), 0, 4) != 1) // no authentication
        return {};
    vnc.write(QByteArray(1, '\1')); // shared
    // The fixed part holds the width at 0, the height at 2, the server's own pixel format from 4
    // and the length of the name at 20.
    const QByteArray init = read(24);
    if (init.size() < 24)
        return {};
    const int width = int(number(init, 0, 2)), height = int(number(init, 2, 2));
    // The name is not used but has to be taken off the stream, or its bytes would be read as the
    // start of the screen update.
    read(number(init, 20, 4)); // the desktop's name
    // 32 bits a pixel, red, green and blue in bytes of their own.
    vnc.write(QByteArray::fromHex("00000000" "20180001" "00ff00ff00ff" "100800" "000000"));
    vnc.write(QByteArray::fromHex("02000001" "00000000")); // raw pixels only
    // The zero after the 03 asks for the full contents, not just changes, from the corner 0, 0.
    // Width and height follow with the high byte first: 1280 goes out as 05 00.
    QByteArray request = QByteArray::fromHex("0300" "00000000");
    request.append(char(width >> 8)).append(char(width)).append(char(height >> 8)).append(char(height));
    vnc.write(request);
    const QByteArray head = read(4);
    if (head.size() < 4 || head[0] != 0)
        return {};
    QImage screen(width, height, QImage::Format_RGB32);
    screen.fill(Qt::black);
    for (quint32 rectangle = number(head, 2, 2); rectangle > 0; --rectangle) {
        // Each rectangle starts with x, y, width, height and its encoding. Anything but raw (0)
        // ends the reading, as the length of what follows would be unknown.
        const QByteArray place = read(12);
        if (place.size() < 12 || number(place, 8, 4) != 0)
            return {};
        const int x = int(number(place, 0, 2)), y = int(number(place, 2, 2));
        const int w = int(number(place, 4, 2)), h = int(number(place, 6, 2));
        // Computed in 64 bits, since two 16-bit sides times four bytes can exceed an int.
        const QByteArray pixels = read(qint64(w) * h * 4);
        if (pixels.size() < qint64(w) * h * 4)
            return {};
        for (int row = 0; row < h; ++row) {
            // In a rectangle 10 wide, row 2 and column 3 start at byte (2 * 10 + 3) * 4 = 92. The
            // pixel format asked for has red at bit 16, green at 8 and blue at 0, as in a QRgb;
            // the top byte is filled in to make the pixel opaque.
            for (int column = 0; column < w; ++column)
                screen.setPixel(x + column, y + row,
                                qFromLittleEndian<quint32>(pixels.constData() + (qint64(row) * w + column) * 4) | 0xff000000);
        }
    }
    return screen;
}

// An 8 x 8 block of `picture` with no white (the program draws white as
// see-through) and several colours; a null rectangle when there is none.
QRect telltaleBlock(const QImage &picture)
{
    // Blocks start every 4 pixels and so overlap by half. A picture under 8 pixels in either
    // direction has no block at all.
    for (int y = 0; y + 8 <= picture.height(); y += 4) {
        for (int x = 0; x + 8 <= picture.width(); x += 4) {
            QSet<QRgb> colours;
            bool white = false;
            for (int dy = 0; dy < 8; ++dy)
                for (int dx = 0; dx < 8; ++dx) {
                    const QRgb c = picture.pixel(x + dx, y + dy) | 0xff000000;
                    white = white || c == 0xffffffff;
                    colours.insert(c);
                }
            // Four colours or more make it unlikely that some plain part of the screen matches by
            // chance.
            if (!white && colours.size() >= 4)
                return QRect(x, y, 8, 8);
        }
    }
    return {};
}

// Whether `screen` shows `block` of `picture`, pixel for pixel, anywhere.
bool shows(const QImage &screen, const QImage &picture, const QRect &block)
{
    // Brought to the format of screenOf()'s image, so that rows can be compared as 32-bit values
    // in memory.
    const QImage wanted = picture.copy(block).convertToFormat(QImage::Format_RGB32);
    const auto line = [](const QImage &image, int y) { return reinterpret_cast<const QRgb *>(image.constScanLine(y)); };
    // The window's place on the screen is not known here, so each position where a whole block
    // fits is tried. A position is given up at its first differing row.
    for (int y = 0; y + 8 <= screen.height(); ++y) {
        for (int x = 0; x + 8 <= screen.width(); ++x) {
            bool same = true;
            for (int dy = 0; same && dy < 8; ++dy)
                same = std::equal(line(wanted, dy), line(wanted, dy) + 8, line(screen, y + dy) + x);
            if (same)
                return true;
        }
    }
    return false;
}

} // namespace

// The temporary prefix lives as long as this object and is removed with it. The tests that share
// it must leave it unchanged, since they read the same files.
class InstallTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_prefix;

    QString installed(const QString &path) const { return m_prefix.path() + QLatin1Char('/') + path; }

private slots:
    // Qt Test runs this before the other slots and runs none of them if it fails, so a broken
    // install is reported once, with the installer's output.
    void initTestCase()
    {
        const QString failed = installInto(m_prefix.path());
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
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
        // The first arg() fills both places of %1 and the second fills %2, so 48 gives
        // "share/icons/hicolor/48x48/apps/" and then the id.
        for (const int size : {48, 128, 256})
            QTest::addRow("%dx%d icon", size, size)
                << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId) << size;
    }

    void landsInItsPlace()
    {
        QFETCH(QString, path);
        QFETCH(int, pictureSize);
        QVERIFY2(QFileInfo(installed(path)).isFile(), qPrintable(path));
        // A file that cannot be decoded gives a null image of size 0 x 0, so this also fails for a
        // damaged picture.
        if (pictureSize > 0)
            QCOMPARE(QImage(installed(path)).size(), QSize(pictureSize, pictureSize));
    }

    // Looks at the text alone and draws nothing. The file has to begin with the svg element
    // itself, with no XML declaration ahead of it.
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

    // Values are compared exactly, with no trimming. A missing key reads as an empty string, so
    // the MimeType row is met by an empty line and by no line at all.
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
        // The first release element in the file is the one that counts, so the current version has
        // to be listed ahead of older ones.
        QCOMPARE(firstMatch(metainfo, "<release version=\"([^\"]*)\""), QApplication::applicationVersion());
    }

    // Installed under one prefix, then moved: the program finds its pictures
    // beside itself, in ../share/quillet, and draws the drop zone; with its
    // pictures taken away, the drop zone is missing, so the picture seen is
    // the moved install's.
    void aMovedInstallFindsItsPictures_data()
    {
        QTest::addColumn<bool>("picturesKept");
        QTest::newRow("with its pictures") << true;
        QTest::newRow("its pictures taken away") << false;
    }

    void aMovedInstallFindsItsPictures()
    {
        QFETCH(bool, picturesKept);
        const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
        if (!QFile::exists(plugins + QStringLiteral("/platforms/libqvnc.so")))
            QSKIP("Qt's VNC platform plugin is not installed");
        QTemporaryDir trees;
        const QString failed = installInto(trees.filePath(QStringLiteral("first")));
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QString moved = trees.filePath(QStringLiteral("moved"));
        // Both names lie in one temporary folder, so the move is a plain rename, after which
        // nothing is left at the path the install was made for.
        QVERIFY(QDir().rename(trees.filePath(QStringLiteral("first")), moved));
        if (!picturesKept)
            QVERIFY(QDir(moved + QStringLiteral("/share/quillet/resources")).removeRecursively());

        QTemporaryDir home;
        const quint16 port = freePort();
        QVERIFY(port > 0);
        QProcessEnvironment env = environmentWithHome(home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("vnc:size=1280x800:port=%1").arg(port));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quillet.startup.info=true"));
        QProcess quillet;
        quillet.setProcessEnvironment(env);
        // waitForReadyRead() watches the current read channel. The loop below waits for a message
        // on standard error, so that channel is chosen before the start.
        quillet.setReadChannel(QProcess::StandardError);
        quillet.start(moved + QStringLiteral("/bin/quillet"), QStringList());
        // A failed QVERIFY returns from the function at once, so the program is stopped by a guard
        // on every way out. Being declared after the temporary folders, the guard runs before they
        // are removed.
        const auto stop = qScopeGuard([&quillet] {
            quillet.kill();
            quillet.waitForFinished();
        });
        QByteArray errors;
        // The message may come in pieces, so output is gathered and the whole of it searched. The
        // wait ends when the program falls silent for 20 seconds or exits, and the check after it
        // prints what was gathered.
        while (!errors.contains("main window shown") && quillet.waitForReadyRead(20000))
            errors += quillet.readAllStandardError();
        QVERIFY2(errors.contains("main window shown"), errors.constData());

        // The reference comes from the build folder, so it is there even in the case where the
        // install's own pictures are gone.
        const QImage picture(QStringLiteral(QUILLET_BUILD_DIR "/resources/drag_me_off.png"));
        const QRect block = telltaleBlock(picture);
        QVERIFY(!block.isNull());
        // The first frames may come before the window is painted: it is
        // looked at for up to three seconds, in either case.
        bool seen = false;
        for (int look = 0; look < 12 && !seen; ++look) {
            const QImage screen = screenOf(port);
            // An unreadable screen must fail here: counted as "not seen", it would let the case
            // without pictures pass for the wrong reason.
            QVERIFY(!screen.isNull());
            seen = shows(screen, picture, block);
            if (!seen)
                QTest::qWait(250);
        }
        // Without its pictures the program has to go unmatched through all twelve looks.
        QCOMPARE(seen, picturesKept);
    }

    void manPageNamesTheVersion()
    {
        const QString manPage = QString::fromUtf8(readFile(installed("share/man/man1/quillet.1")));
        // Without the multiline option "^" matches only at the start of the text, so the .TH line
        // must be the first of the page.
        QCOMPARE(firstMatch(manPage, "^\\.TH QUILLET 1 \"[^\"]*\" \"Quillet ([^\"]*)\""),
                 QApplication::applicationVersion());
    }
};

QUILLET_TEST_MAIN(InstallTest)
#include "test_install.moc"
