#pragma once

#include "core/platform/FileSystem.h"

#include <QString>

// The folder taken in: the path it was given by (the chooser, a drop, the
// command line, an undo) and which folder that path led to when its
// entries were listed. A run works on it only while the path still leads
// there.
struct TakenFolder
{
    // As given; empty when no folder is taken in.
    QString path;
    // The folder whose entries the source list shows; none when the folder
    // listed nothing (the list then still shows the rows before, and no
    // run may start).
    FileId id;

    // The path as the window shows it and a run opens it, ending with "/".
    QString shownPath() const
    {
        return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    }
    // The path as the user names the folder, without a "/" at its end.
    QString namedPath() const
    {
        QString named = shownPath();
        while (named.size() > 1 && named.endsWith(QLatin1Char('/')))
            named.chop(1);
        return named;
    }
};
