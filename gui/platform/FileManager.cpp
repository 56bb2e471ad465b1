/*
 * Asks the session bus's file manager to show a folder and falls back to the desktop's folder
 * handler when the bus is absent or the call fails. The bus call is asynchronous, so the outcome
 * normally reaches the callback after showFolder has returned.
 */
#include "gui/platform/FileManager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QUrl>

namespace fileManager {

void showFolder(const QString &folder, const std::function<void(ShownBy)> &shown)
{
    const QUrl url = QUrl::fromLocalFile(folder);
    // Captures copies, because it may run after this function's arguments are gone.
    const auto handOver = [url, shown] {
        const bool opened = QDesktopServices::openUrl(url);
        if (shown)
            shown(opened ? ShownBy::FolderHandler : ShownBy::Nothing);
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // On this path the callback runs before showFolder returns.
        handOver();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowFolders"));
    // The folders as URIs, and no start-up notification id.
    call << QStringList{QString::fromLatin1(url.toEncoded())} << QString();
    // Owned by the application, so the answer is still awaited if the window that asked closes.
    auto *answer = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, answer,
                     [answer, handOver, shown] {
                         // Deleted later, since it is still sending the signal being handled here.
                         answer->deleteLater();
                         if (answer->isError())
                             handOver();
                         else if (shown)
                             shown(ShownBy::FileManager);
                     });
}

} // namespace fileManager
