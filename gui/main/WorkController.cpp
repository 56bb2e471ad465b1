/*
 * Shows the failures of a piece of work in one caution dialog, a line for each with its name and
 * reason, and no dialog when the list is empty.
 */
#include "gui/main/WorkController.h"

#include "core/platform/NumberFormat.h"
#include "gui/platform/Desktop.h"

#include <QStringList>
#include <QWidget>

WorkController::WorkController(QWidget *window) : QObject(window), m_window(window) {}

void WorkController::reportFailures(const std::vector<Failure> &failures, const QString &counts)
{
    if (failures.empty())
        return;
    QStringList lines;
    for (const Failure &failure : failures)
        lines << failure.name + QStringLiteral("：") + failure.reason;
    // The caller's counts replace the summary line; without them, it gives the number of failures.
    desktop().caution(m_window, QStringLiteral("処理できなかった項目があります。"),
                      counts.isEmpty()
                          ? QStringLiteral("失敗した項目：%1 件").arg(numberText(static_cast<std::int64_t>(failures.size())))
                          : counts,
                      lines.join(QLatin1Char('\n')));
}
