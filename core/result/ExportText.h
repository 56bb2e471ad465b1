#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// A row of the result list as the export sees it: its name and whether it
// is a folder shown open.
struct ShownRow
{
    QString name;
    bool expanded = false;
};

// The rows of the result list as they were when taken, for a thread that
// writes them however the list changes meanwhile.
struct ShownRows
{
    qsizetype count = 0;
    std::function<ShownRow(qsizetype row)> rowAt;
};

// The lists are made text and encoded a few thousand lines at a time: a
// million names never stand as one text beside the bytes written.

// The old list in UTF-8: the name of each of `count` rows, `nameAt(row)`,
// followed by CR.
QByteArray oldListBytes(qsizetype count, const std::function<QString(qsizetype row)> &nameAt);

// The new list in Shift_JIS: an empty line, the header, then every row;
// an open folder stands in brackets after an empty line. Lines end with CR.
QByteArray newListBytes(const ShownRows &rows);
