/*
 * Builds the whole line first, writes it to standard error in one call and flushes it.
 */
#include "gui/app/StandardError.h"

#include "core/platform/FileName.h"

#include <cstdio>

void printError(const QString &message)
{
    const QByteArray line = fs::nameBytes(QString(QStringLiteral("quillet: ") + message + QLatin1Char('\n')));
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}
