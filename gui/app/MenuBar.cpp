/*
 * Builds the menu bar and its File, Edit and Help menus. Plain entries are made by item; editItem
 * builds on it and adds a handler that runs a command on the text field in focus. Apart from those
 * Edit handlers and the link that lets the preview follow the run command, actions are only
 * created here and do nothing by themselves when triggered.
 */
#include "gui/app/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <functional>

namespace {

QAction *item(QMenu *menu, const QString &text, const QString &shortcut, bool enabled,
              QAction::MenuRole role = QAction::NoRole)
{
    // The menu owns the new action, so the pointers kept in the class are not for deleting.
    QAction *action = menu->addAction(text);
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    action->setEnabled(enabled);
    // The role is always set: left alone, Qt on macOS guesses one from the text and may move the
    // item to the application menu.
    action->setMenuRole(role);
    return action;
}

// The Edit items act on the focused text field, as the platform's own
// editing commands do.
QAction *editItem(QMenu *menu, const QString &text, const QString &shortcut,
                  std::function<void(QLineEdit *)> command)
{
    QAction *action = item(menu, text, shortcut, true);
    // The focus is looked up at each trigger, not when the menu is built. When the focus is
    // elsewhere than in a QLineEdit, the command does nothing.
    QObject::connect(action, &QAction::triggered, action, [command = std::move(command)] {
        if (auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            command(field);
    });
    return action;
}

} // namespace

MenuBar::MenuBar(QObject *parent) : QObject(parent), m_bar(new QMenuBar)
{
    // Alt and the letter in brackets open a menu, as Japanese programs
    // write it; the items keep their plain texts.
    fileMenu = m_bar->addMenu(QStringLiteral("ファイル(&F)"));
    openAction = item(fileMenu, QStringLiteral("フォルダを選択"), QStringLiteral("Ctrl+O"), true);
    runAction = item(fileMenu, QStringLiteral("変更仕分処理"), QStringLiteral("Ctrl+S"), false);
    // The connection below only passes on later changes of runAction, so both must start in the
    // same state, here disabled.
    previewAction = item(fileMenu, QStringLiteral("プレビュー"), QStringLiteral("Ctrl+P"), false);
    // The preview shows what the run command would do, so it can be asked
    // for whenever that command can.
    connect(runAction, &QAction::changed, previewAction, [this] { previewAction->setEnabled(runAction->isEnabled()); });
    undoRunAction = item(fileMenu, QStringLiteral("変更仕分処理を元に戻す"), QStringLiteral("Ctrl+U"), false);
    // The shortcut of a disabled action does not fire, so Escape is taken by this item only while
    // it is enabled.
    stopAction = item(fileMenu, QStringLiteral("変更仕分処理を中止"), QStringLiteral("Esc"), false);
    exportAction = item(fileMenu, QStringLiteral("ファイル名を書き出す"), QStringLiteral("Ctrl+E"), false);
    fileSeparator = fileMenu->addSeparator();
    resetAction = item(fileMenu, QStringLiteral("リセット"), QStringLiteral("Ctrl+D"), false);
    aboutAction = item(fileMenu, QStringLiteral("このソフトウエアについて"), {}, true, QAction::AboutRole);
    preferencesAction = item(fileMenu, QStringLiteral("初期設定"), {}, true, QAction::PreferencesRole);
    quitAction = item(fileMenu, QStringLiteral("終了"), QStringLiteral("Ctrl+Q"), true, QAction::QuitRole);

    editMenu = m_bar->addMenu(QStringLiteral("編集(&E)"));
    undoAction = editItem(editMenu, QStringLiteral("取り消し"), QStringLiteral("Ctrl+Z"), [](QLineEdit *f) { f->undo(); });
    editSeparator = editMenu->addSeparator();
    cutAction = editItem(editMenu, QStringLiteral("カット"), QStringLiteral("Ctrl+X"), [](QLineEdit *f) { f->cut(); });
    copyAction = editItem(editMenu, QStringLiteral("コピー"), QStringLiteral("Ctrl+C"), [](QLineEdit *f) { f->copy(); });
    pasteAction = editItem(editMenu, QStringLiteral("ペースト"), QStringLiteral("Ctrl+V"), [](QLineEdit *f) { f->paste(); });
    // Without a selection, del() would remove the character after the cursor, hence the test.
    clearAction = editItem(editMenu, QStringLiteral("クリア"), {}, [](QLineEdit *f) {
        if (f->hasSelectedText())
            f->del();
    });
    rowsSeparator = editMenu->addSeparator();
    chosenOnlyAction = item(editMenu, QStringLiteral("選択した項目だけ処理する"), {}, true);
    chosenOnlyAction->setCheckable(true);
    chooseByExtensionAction = item(editMenu, QStringLiteral("拡張子で選択…"), {}, true);

    helpMenu = m_bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    homePageAction = item(helpMenu, QStringLiteral("Pelloranホームページ"), {}, true);
    userGuideAction = item(helpMenu, QStringLiteral("ユーザーガイド"), {}, true);
}
