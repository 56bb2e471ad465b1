/*
 * Maps errno values to fixed Japanese sentences and passes the rest on to strerror.
 */
#include "core/platform/SystemReason.h"

#include <cerrno>
#include <cstring>

QString systemReason(int error)
{
    switch (error) {
    case EACCES:
        return QStringLiteral("アクセス権がありません");
    case EPERM:
        return QStringLiteral("この操作は許可されていません");
    case EEXIST:
        return QStringLiteral("同じ名前の項目がすでにあります");
    case ENOENT:
        return QStringLiteral("見つかりません");
    case ENOTDIR:
        return QStringLiteral("フォルダではありません");
    case EISDIR:
        return QStringLiteral("フォルダです");
    case ENOSPC:
        return QStringLiteral("ディスクの空きが足りません");
    case EDQUOT:
        return QStringLiteral("ディスクの使用量の上限に達しています");
    case EROFS:
        return QStringLiteral("読み取り専用のディスクです");
    case ENAMETOOLONG:
        return QStringLiteral("名前かパスが長すぎます");
    case EXDEV:
        return QStringLiteral("別のディスクへは移せません");
    case EBUSY:
        return QStringLiteral("使用中です");
    case EIO:
        return QStringLiteral("ディスクの読み書きに失敗しました");
    case ELOOP:
        return QStringLiteral("リンクが多すぎるか循環しています");
    case ENOTEMPTY:
        return QStringLiteral("フォルダが空ではありません");
    case EINVAL:
        return QStringLiteral("この名前や操作は使えません");
    // The limit of the process and that of the whole system share one sentence.
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case ENOMEM:
        return QStringLiteral("メモリが足りません");
    case ETXTBSY:
        return QStringLiteral("実行中のプログラムです");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます");
    case EMLINK:
        return QStringLiteral("フォルダの中の項目が多すぎます");
    // On Linux EWOULDBLOCK has this same value, so it is covered here and cannot have a label of
    // its own.
    case EAGAIN:
        return QStringLiteral("一時的に使えません。後でもう一度試してください");
    case EINTR:
        return QStringLiteral("中断されました");
    case ENODEV:
    case ENXIO:
        return QStringLiteral("装置が見つかりません");
    case ESTALE:
        return QStringLiteral("ネットワーク上のファイルの情報が古くなっています");
    // EOPNOTSUPP has the same value on Linux and is covered as well.
    case ENOTSUP:
        return QStringLiteral("このファイルシステムでは使えない操作です");
    default:
        // strerror answers in the encoding of the locale, hence fromLocal8Bit. A later call may
        // reuse its buffer, so the text is copied into the QString at once. A number the system
        // does not know gives a generic text.
        return QString::fromLocal8Bit(std::strerror(error));
    }
}
