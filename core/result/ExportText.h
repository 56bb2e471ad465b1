#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A row of the result list as the export sees it: its name and whether it
// is a folder shown open.
struct ShownRow
{
    QString name;
    bool expanded = false;
};

// The old list: every name followed by CR.
QString oldListText(const QStringList &names);

// The new list: an empty line, the header, then every row; an open folder
// stands in brackets after an empty line. Lines end with CR.
QString newListText(const std::vector<ShownRow> &rows);
