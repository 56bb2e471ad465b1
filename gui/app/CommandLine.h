#pragma once

#include <QString>

class QCoreApplication;

// Reads the command line, `quillet [folder]`. --help and --version print
// their answer and end the program here, before any window. Returns the
// folder to take in as an absolute path; an empty text when none was given
// or when the argument is not a folder, which is said on standard error.
QString folderFromCommandLine(const QCoreApplication &application);
