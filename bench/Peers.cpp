/*
 * Runs two outside rename programs on a folder of photos. Both go through runIn, which starts them
 * inside the folder, so that plain file names will do, and takes only a normal exit with code 0 as
 * success.
 */
#include "bench/Peers.h"

#include "bench/Fixture.h"

#include <QProcess>
#include <QStandardPaths>

namespace bench {

namespace {

const QString perlRenameProgram = QStringLiteral("file-rename");
const QString mmvProgram = QStringLiteral("mmv");

bool runIn(const QString &folder, const QString &program, const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    process.write(input);
    // Ends the program's input; one that reads names until the end would otherwise never finish,
    // and the wait below has no time limit.
    process.closeWriteChannel();
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

bool havePerlRename()
{
    return !QStandardPaths::findExecutable(perlRenameProgram).isEmpty();
}

bool haveMmv()
{
    return !QStandardPaths::findExecutable(mmvProgram).isEmpty();
}

bool perlRename(const QString &folder, int count)
{
    QByteArray names;
    for (int i = 0; i < count; ++i)
        names += photoName(i) + '\n';
    return runIn(folder, perlRenameProgram,
                 {QStringLiteral("-e"), QStringLiteral("our $i; $_ = sprintf(\"photo%05d.jpeg\", ++$i)")}, names);
}

bool mmvRename(const QString &folder)
{
    // No shell is involved: mmv matches the pattern itself, and #1 is what the star matched, so
    // "IMG_000001.jpg" becomes "photo000001.jpeg".
    return runIn(folder, mmvProgram, {QStringLiteral("IMG_*.jpg"), QStringLiteral("photo#1.jpeg")}, QByteArray());
}

} // namespace bench
