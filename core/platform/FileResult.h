#pragma once

#include <QString>

// What a file operation did: done, or the operating system's reason why not.
struct FileResult
{
    bool ok = true;
    QString reason;
    // The system's error number, when it gave one.
    int error = 0;

    static FileResult done() { return {}; }
    static FileResult failed(int error);
    static FileResult failed(const QString &reason) { return {false, reason, 0}; }
};
