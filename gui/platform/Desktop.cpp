/*
 * Carries out the program's dialogs and desktop requests with Qt. Callers go through desktop(),
 * which returns the installed replacement if there is one and the system implementation otherwise.
 * The shared confirm is built on the virtual ask, so a replacement that answers ask answers
 * confirm as well.
 */
#include "gui/platform/Desktop.h"

#include "gui/platform/FileManager.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

class SystemDesktop final : public Desktop
{
public:
    bool ask(QWidget *parent, const QString &message, const QString &explanation, const QString &actionText,
             const QString &keepText) override
    {
        QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::NoButton, parent);
        box.setInformativeText(explanation);
        QPushButton *cancel = box.addButton(keepText, QMessageBox::AcceptRole);
        QPushButton *action = box.addButton(actionText, QMessageBox::RejectRole);
        box.setDefaultButton(cancel);
        // Escape must never start what the dialog asks about.
        box.setEscapeButton(cancel);
        box.exec();
        // The answer comes from the button itself, not from its role; Escape counts as a click on
        // cancel and gives false.
        return box.clickedButton() == action;
    }

    void caution(QWidget *parent, const QString &message, const QString &explanation,
                 const QString &details) override
    {
        QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::Ok, parent);
        box.setInformativeText(explanation);
        // Setting a detailed text adds a button that unfolds it, which would be pointless with
        // nothing to show.
        if (!details.isEmpty())
            box.setDetailedText(details);
        box.exec();
    }

    QString askText(QWidget *parent, const QString &title, const QString &label, const QString &text) override
    {
        bool accepted = false;
        const QString typed = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &accepted);
        // The flag, not the text, decides whether the user cancelled.
        return accepted ? typed : QString();
    }

    QString chooseFolder(QWidget *parent) override
    {
        return QFileDialog::getExistingDirectory(parent, QStringLiteral("フォルダを選択"));
    }

    void beep() override { QApplication::beep(); }

    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }

    void showFolder(const QString &folder) override { fileManager::showFolder(folder); }
};

// Not owned: whoever installs it must keep it alive until it is taken out again.
Desktop *g_replacement = nullptr;

} // namespace

bool Desktop::confirm(QWidget *parent, const QString &message, const QString &explanation, const QString &actionText)
{
    return ask(parent, message, explanation, actionText, QStringLiteral("キャンセル"));
}

Desktop &desktop()
{
    static SystemDesktop system;
    // Looked up on each call, so a reference obtained before setDesktop still leads to the earlier
    // desktop.
    return g_replacement ? *g_replacement : system;
}

void setDesktop(Desktop *replacement)
{
    g_replacement = replacement;
}
