#include "gui/app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

void printError(const QString &message)
{
    std::fputs(qPrintable(QStringLiteral("quillet: ") + message + QLatin1Char('\n')), stderr);
}

} // namespace

QString folderFromCommandLine(const QCoreApplication &application)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("フォルダの中の項目を一括で名前変更し、フォルダに仕分けます。"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("フォルダ"), QStringLiteral("起動後に読み込むフォルダ"),
                                 QStringLiteral("[フォルダ]"));
    parser.process(application);

    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty())
        return {};
    if (arguments.size() > 1)
        printError(QStringLiteral("読み込むフォルダは一つだけです。%1 から後は読み込みません。").arg(arguments.at(1)));
    const QFileInfo folder(arguments.first());
    if (!folder.isDir()) {
        printError(QStringLiteral("フォルダではありません: %1").arg(arguments.first()));
        return {};
    }
    return QDir::cleanPath(folder.absoluteFilePath());
}
