#include "core/result/ExportText.h"

#include "core/platform/ShiftJis.h"

namespace {

// Text is encoded whenever it reaches this many UTF-16 units, always
// after a whole line.
constexpr qsizetype chunkUnits = 1 << 16;

// Makes the lines of `count` rows with `addLine(row, text)` and encodes
// them with `encode`, a chunk at a time.
QByteArray encodedLines(qsizetype count, const QString &head, const std::function<void(qsizetype, QString &)> &addLine,
                        const std::function<QByteArray(const QString &)> &encode)
{
    QByteArray bytes;
    QString chunk = head;
    for (qsizetype row = 0; row < count; ++row) {
        addLine(row, chunk);
        if (chunk.size() >= chunkUnits) {
            bytes += encode(chunk);
            chunk.clear();
        }
    }
    bytes += encode(chunk);
    return bytes;
}

} // namespace

QByteArray oldListBytes(qsizetype count, const std::function<QString(qsizetype row)> &nameAt)
{
    return encodedLines(
        count, QString(), [&](qsizetype row, QString &text) { text += nameAt(row) + QLatin1Char('\r'); },
        [](const QString &text) { return text.toUtf8(); });
}

QByteArray newListBytes(const ShownRows &rows)
{
    return encodedLines(
        rows.count, QStringLiteral("\r[ ]はフォルダを意味します。\r"),
        [&](qsizetype row, QString &text) {
            const ShownRow shown = rows.rowAt(row);
            if (shown.expanded)
                text += QStringLiteral("\r[") + shown.name + QStringLiteral("]\r");
            else
                text += shown.name + QLatin1Char('\r');
        },
        toShiftJis);
}
