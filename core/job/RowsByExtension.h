#pragma once

#include "core/job/SourceRow.h"

#include <QString>
#include <QStringList>

#include <vector>

// The extensions in what the user typed ("jpg,jpeg", ".JPG、png"): parted by
// commas, ideographic commas or spaces, each without a leading ".", the
// empty ones left out.
QStringList typedExtensions(const QString &typed);

// By row, whether its extension, as the list's extension column shows it,
// is one of `extensions`, letter case ignored.
std::vector<char> rowsWithExtensions(const std::vector<SourceRow> &rows, const QStringList &extensions);
