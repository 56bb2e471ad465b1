#pragma once

#include <QObject>
#include <QString>

class MenuBar;
class QWidget;
class SourceList;
class SourceListModel;

// Which rows a run takes: every row, or, once the "編集" menu limits it,
// those selected in the source list. It selects rows by extension on
// request and says how many rows are listed and left out.
class RowChoice : public QObject
{
    Q_OBJECT
public:
    // `window` is where its dialog belongs.
    RowChoice(QWidget *window, MenuBar *menu, SourceList *list);

    // Asks for extensions ("jpg,jpeg") and selects the rows that have one.
    void chooseByExtension();

signals:
    // The count of rows listed, as the counter shows it: with the rows
    // left out when the run is limited to the rows chosen.
    void listedCountChanged(const QString &count);

private:
    QWidget *m_window;
    MenuBar *m_menu;
    SourceList *m_list;
    SourceListModel *m_rows;
    // The extensions typed last, offered again.
    QString m_typedExtensions;
};
