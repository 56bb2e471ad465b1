/*
 * Turns typed text into a list of extensions, then marks by row index the rows that have one of
 * them.
 */
#include "core/job/RowsByExtension.h"

#include "core/job/NameParts.h"

#include <QRegularExpression>

#include <algorithm>

QStringList typedExtensions(const QString &typed)
{
    static const QRegularExpression separators(QStringLiteral("[,，、\\s]+"));
    QStringList extensions;
    for (QString extension : typed.split(separators, Qt::SkipEmptyParts)) {
        // Every leading dot goes: "..jpg" becomes "jpg", and a lone "." becomes empty and is
        // dropped below.
        while (extension.startsWith(QLatin1Char('.')))
            extension.remove(0, 1);
        if (!extension.isEmpty())
            extensions << extension;
    }
    return extensions;
}

std::vector<char> rowsWithExtensions(const std::vector<SourceRow> &rows, const QStringList &extensions)
{
    std::vector<char> chosen(rows.size(), 0);
    // Views into the names: a million rows make no text of their own.
    for (size_t i = 0; i < rows.size(); ++i) {
        const QStringView extension = extensionView(rows[i].name);
        // Without the empty check, an empty string in the list would choose every row that has no
        // extension.
        chosen[i] = !extension.isEmpty() && std::any_of(extensions.cbegin(), extensions.cend(), [&](const QString &e) {
            return extension.compare(e, Qt::CaseInsensitive) == 0;
        });
    }
    return chosen;
}
