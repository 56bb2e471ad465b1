#pragma once

#include <QString>

class QUrl;
class QWidget;

// Everything that asks the user or hands something to the desktop: modal
// dialogs, the folder chooser, the beep, opening pages and folders. Tests
// install their own to answer the dialogs.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // A caution dialog with two buttons: `keepText`, the default (Return
    // and Escape both choose it), leaves things as they are; true when the
    // user chose `actionText`.
    virtual bool ask(QWidget *parent, const QString &message, const QString &explanation, const QString &actionText,
                     const QString &keepText) = 0;
    // Asks with "キャンセル" as the button that abandons the action.
    bool confirm(QWidget *parent, const QString &message, const QString &explanation, const QString &actionText);
    // A caution dialog with one button; `details` may be empty.
    virtual void caution(QWidget *parent, const QString &message, const QString &explanation,
                         const QString &details) = 0;
    // A line of text the user types under `label`, `text` to begin with;
    // a null text when the user cancelled.
    virtual QString askText(QWidget *parent, const QString &title, const QString &label, const QString &text) = 0;
    // The chosen folder's path, or an empty text when the user cancelled.
    virtual QString chooseFolder(QWidget *parent) = 0;
    virtual void beep() = 0;
    virtual bool openUrl(const QUrl &url) = 0;
    // Shows a folder in the file manager.
    virtual void showFolder(const QString &folder) = 0;
};

// The desktop in use: the real one unless a test installed another.
Desktop &desktop();
// Installs `replacement` (not owned); nullptr brings back the real desktop.
void setDesktop(Desktop *replacement);
