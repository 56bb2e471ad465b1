#include "gui/app/CommandLine.h"

#include "gui/app/App.h"
#include "gui/app/QtJapanese.h"
#include "gui/app/StandardError.h"
#include "core/platform/AbsolutePath.h"
#include "core/platform/FileName.h"
#include "core/platform/FileSystem.h"
#include "core/platform/SystemReason.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>

namespace {

struct BuiltInOptions
{
    QCommandLineOption help;
    QCommandLineOption version;
};

// The built-in options' descriptions are translated as they are added: Qt's
// Japanese texts are installed before.
BuiltInOptions describeCommandLine(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("フォルダの中の項目を一括で名前変更し、フォルダに仕分けます。"));
    BuiltInOptions options{parser.addHelpOption(), parser.addVersionOption()};
    parser.addPositionalArgument(QStringLiteral("フォルダ"), QStringLiteral("起動後に読み込むフォルダ"),
                                 QStringLiteral("[フォルダ]"));
    return options;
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

void answerHelpAndVersion(int &argc, char **argv)
{
    {
        QCommandLineParser parser;
        const BuiltInOptions options = describeCommandLine(parser);
        // Qt's own options are unknown here: such a command line is read
        // once the application object has taken them out.
        if (!parser.parse(argumentsOf(argc, argv)) || !(parser.isSet(options.help) || parser.isSet(options.version)))
            return;
    }
    // An application object of the core: it needs no display.
    QCoreApplication application(argc, argv);
    nameApplication();
    installQtJapanese();
    QCommandLineParser parser;
    describeCommandLine(parser);
    parser.process(application);
}

QString folderFromCommandLine(int argc, char **argv)
{
    QCommandLineParser parser;
    describeCommandLine(parser);
    parser.process(argumentsOf(argc, argv));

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
