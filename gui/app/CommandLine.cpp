#include "gui/app/CommandLine.h"

#include "gui/app/App.h"
#include "gui/app/StandardError.h"
#include "core/platform/AbsolutePath.h"
#include "core/platform/FileName.h"
#include "core/platform/FileSystem.h"
#include "core/platform/SystemReason.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

struct OwnOptions
{
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("この説明を表示して終了します")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("バージョンを表示して終了します")};
};

const QString description = QStringLiteral("フォルダの中の項目を一括で名前変更し、フォルダに仕分けます。");
const QString folderArgument = QStringLiteral("フォルダ");
const QString folderDescription = QStringLiteral("起動後に読み込むフォルダ");

// Qt's own help and version options would add their English lines: the
// program answers both itself.
void describeCommandLine(QCommandLineParser &parser, const OwnOptions &options)
{
    parser.setApplicationDescription(description);
    parser.addOption(options.help);
    parser.addOption(options.version);
    parser.addPositionalArgument(folderArgument, folderDescription, QStringLiteral("[フォルダ]"));
}

// The columns a text takes in a terminal: two for a wide (East Asian)
// character, one for any other.
int displayWidth(const QString &text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4()) {
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
            || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
            || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}

QString helpText(const OwnOptions &options)
{
    const auto names = [](const QCommandLineOption &option) {
        QStringList written;
        for (const QString &name : option.names())
            written << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        return written.join(QStringLiteral(", "));
    };
    const QList<std::pair<QString, QString>> rows{{names(options.help), options.help.description()},
                                                  {names(options.version), options.version.description()},
                                                  {folderArgument, folderDescription}};
    int column = 0;
    for (const auto &[left, right] : rows)
        column = std::max(column, displayWidth(left));
    const auto line = [column](const std::pair<QString, QString> &row) {
        return QStringLiteral("  ") + row.first + QString(column - displayWidth(row.first) + 2, QLatin1Char(' '))
            + row.second + QLatin1Char('\n');
    };
    return QStringLiteral("使い方：quillet [オプション] [フォルダ]\n") + description + QStringLiteral("\n\nオプション：\n")
        + line(rows[0]) + line(rows[1]) + QStringLiteral("\n引数：\n") + line(rows[2])
        + QStringLiteral("\nQt のオプション（-platform、-style など）も使えます。\n");
}

void printOut(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

// Answers --help and --version and ends the program, when one was given.
void answerIfAsked(const QCommandLineParser &parser, const OwnOptions &options)
{
    if (parser.isSet(options.help)) {
        printOut(helpText(options));
        std::exit(EXIT_SUCCESS);
    }
    if (parser.isSet(options.version)) {
        nameApplication();
        printOut(QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                 + QLatin1Char('\n'));
        std::exit(EXIT_SUCCESS);
    }
}

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << fs::nameText(argv[i]);
    return arguments;
}

// What keeps `path` from being taken in, as the system says it, or an empty
// text when it is a folder.
QString problemWith(const QString &path)
{
    DirEntry entry;
    const FileResult looked = fs::statPath(path, entry);
    if (looked.ok)
        return entry.isFolder ? QString() : systemReason(ENOTDIR);
    return looked.reason;
}

} // namespace

void answerHelpAndVersion(int argc, char **argv)
{
    QCommandLineParser parser;
    const OwnOptions options;
    describeCommandLine(parser, options);
    // Qt's own options are unknown here: such a command line is read once
    // the application object has taken them out.
    if (parser.parse(argumentsOf(argc, argv)))
        answerIfAsked(parser, options);
}

QString folderFromCommandLine(int argc, char **argv)
{
    QCommandLineParser parser;
    const OwnOptions options;
    describeCommandLine(parser, options);
    parser.process(argumentsOf(argc, argv));
    answerIfAsked(parser, options);

    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty())
        return {};
    if (arguments.size() > 1)
        printError(QStringLiteral("読み込むフォルダは一つだけです。%1 から後は読み込みません。").arg(arguments.at(1)));
    // Looked at as given: an empty argument is no path, and the current
    // folder is not what it names.
    const QString problem = problemWith(arguments.first());
    if (!problem.isEmpty()) {
        printError(problem + QStringLiteral(": ") + arguments.first());
        return {};
    }
    return fs::absolutePath(arguments.first());
}
