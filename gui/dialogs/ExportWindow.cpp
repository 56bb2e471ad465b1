/*
 * Lets the user pick the old or the new name list and writes it as a text file to the Desktop.
 * prepare sets the radio buttons from the rows the owner has; writeList captures the rows, hides
 * the dialog and leaves the slow work to m_writer. The outcome comes back through reportWritten,
 * which tells the owner or shows a caution.
 */
#include "gui/dialogs/ExportWindow.h"

#include "gui/models/SourceListModel.h"
#include "gui/platform/Desktop.h"
#include "core/platform/FileSystem.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/Look.h"
#include "gui/main/MainWindow.h"
#include "gui/widgets/ResultList.h"
#include "core/result/ExportText.h"

#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

#include <memory>

ExportWindow::ExportWindow(MainWindow *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_owner(owner)
{
    setWindowTitle(QStringLiteral("ファイル名書き出し"));
    setPalette(look::lightPalette());
    setModal(true);
    setFixedSize(374, 123);

    const QString radios[2] = {QStringLiteral("旧ファイル名"), QStringLiteral("新ファイル名")};
    const int radioLefts[2] = {75, 190};
    for (int i = 0; i < 2; ++i) {
        listRadios[i] = new QRadioButton(radios[i], this);
        listRadios[i]->setGeometry(radioLefts[i], 30, 110, 20);
        listRadios[i]->setFont(look::font(12, true));
    }
    listRadios[0]->setChecked(true);

    buttons[0] = controls::dialogButton(this, QStringLiteral("キャンセル"), QRect(182, 83, 80, 20));
    buttons[1] = controls::dialogButton(this, QStringLiteral("書き出し"), QRect(274, 83, 80, 20));
    connect(buttons[0], &QPushButton::clicked, this, &ExportWindow::cancel);
    connect(buttons[1], &QPushButton::clicked, this, &ExportWindow::writeList);
}

ExportWindow::~ExportWindow()
{
    m_writer.wait();
}

// To be called before the dialog is shown: showEvent only places it and leaves the radio buttons
// as they were.
void ExportWindow::prepare()
{
    listRadios[0]->setChecked(true);
    listRadios[0]->setEnabled(m_owner->sourceRows().rowCount() > 0);
    listRadios[1]->setEnabled(m_owner->resultList().hasRows());
}

void ExportWindow::writeList()
{
    const bool newList = listRadios[1]->isChecked();
    const QString desktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString file = desktopFolder
        + (newList ? QStringLiteral("/ファイルリスト(新).text") : QStringLiteral("/ファイルリスト(旧).text"));
    // The rows as shown now: the lists may change while the file is written.
    std::function<QByteArray()> listBytes;
    // Both branches only capture the rows here. The bytes are made when listBytes is called, on
    // the writer's thread.
    if (newList) {
        listBytes = [rows = m_owner->resultList().shownRowsNow()] { return newListBytes(rows); };
    } else {
        listBytes = [rows = m_owner->sourceRows().sharedRows()] {
            return oldListBytes(static_cast<qsizetype>(rows->size()),
                                [&](qsizetype row) { return (*rows)[static_cast<size_t>(row)].name; });
        };
    }
    hide();
    // Shared by the two functions below: the work fills it in, the report reads it afterwards, and
    // it lives until both are gone.
    auto written = std::make_shared<FileResult>();
    m_writer.start(
        [desktopFolder, file, written, listBytes = std::move(listBytes)] {
            *written = fs::makeFolders(desktopFolder);
            // When the folder cannot be made, the list is not written, and the reason reported is
            // that of the folder.
            if (written->ok)
                *written = fs::writeFileAtomically(file, listBytes());
        },
        this, [this, file, written] { reportWritten(file, *written); });
}

void ExportWindow::reportWritten(const QString &file, const FileResult &written)
{
    if (written.ok) {
        m_owner->showListWritten(file);
    } else {
        desktop().beep();
        desktop().caution(m_owner, QStringLiteral("ファイル名を書き出せませんでした。"),
                          file + QLatin1Char('\n') + written.reason, QString());
    }
    emit listWritten();
}

void ExportWindow::cancel()
{
    hide();
}

void ExportWindow::showEvent(QShowEvent *)
{
    // Centred on the owner: for one at 100, 100 and 800 by 600 in size, the centre is 499, 399;
    // less this dialog's own 186, 61, its corner goes to 313, 338.
    if (QWidget *owner = parentWidget())
        move(owner->geometry().center() - rect().center());
}
