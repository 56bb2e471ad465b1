#pragma once

#include <QString>

// Answers `quillet --help` and `quillet --version`, and ends the program:
// they need no window, so they are answered before the window system is set
// up, where there is no display too. Anything else is left for
// folderFromCommandLine, Qt's own options (-platform, -style, ...) among it.
void answerHelpAndVersion(int argc, char **argv);

// Reads the command line, `quillet [folder]`, from the arguments the
// application object left in argv (it takes out Qt's own; --help and
// --version given with them are answered here), byte for byte:
// a folder whose name is not UTF-8 is found under its own name. Returns the
// folder to take in as an absolute path; an empty text when none was given
// or when the argument leads to no folder, which is said on standard error
// with the reason.
QString folderFromCommandLine(int argc, char **argv);
