#include "core/result/ExportText.h"

QString oldListText(const QStringList &names)
{
    QString text;
    for (const QString &name : names)
        text += name + QLatin1Char('\r');
    return text;
}

QString newListText(const std::vector<ShownRow> &rows)
{
    QString text = QStringLiteral("\r[ ]はフォルダを意味します。\r");
    for (const ShownRow &row : rows) {
        if (row.expanded)
            text += QStringLiteral("\r[") + row.name + QStringLiteral("]\r");
        else
            text += row.name + QLatin1Char('\r');
    }
    return text;
}
