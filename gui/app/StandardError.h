#pragma once

#include <QString>

// Writes "quillet: <message>" and a line break on standard error, the way
// command-line programs say what is wrong. Names in the message keep their
// bytes (see fs::nameText), so a path is written as the system has it.
void printError(const QString &message);
