#pragma once

#include "core/platform/FileResult.h"
#include "core/platform/WorkAside.h"

#include <QDialog>

#include <array>

class MainWindow;
class QPushButton;
class QRadioButton;

// The export dialog: writes the old or the new name list to the Desktop.
class ExportWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ExportWindow(MainWindow *owner);
    // Waits for the lists asked for to be written.
    ~ExportWindow() override;

    std::array<QRadioButton *, 2> listRadios;
    std::array<QPushButton *, 2> buttons;

    // Selects the old list and enables each list that has rows.
    void prepare();
    // "書き出し": hides and writes the chosen list, as it is now, on a thread
    // of its own; "キャンセル" only hides.
    void writeList();
    void cancel();

signals:
    // A list was written, or the caution that it could not be is shown.
    void listWritten();

public slots:
    // Return and Escape press neither button.
    void reject() override {}

protected:
    void showEvent(QShowEvent *) override;

private:
    void reportWritten(const QString &file, const FileResult &written);

    MainWindow *m_owner;
    // One list written at a time, away from the window's thread: a million
    // names take most of a second to make, encode and sync to the disk.
    // Waited for when the dialog goes, so a list asked for is written.
    WorkAside m_writer;
};
