#pragma once

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;

// The one menu bar, its three menus and every item, found by name. Items are
// switched on and off only through their enabled state.
class MenuBar1 : public QObject
{
    Q_OBJECT
public:
    explicit MenuBar1(QObject *parent = nullptr);

    // The bar, handed to the main window that shows it.
    QMenuBar *bar() const { return m_bar; }

    QMenu *FileMenu;
    QAction *FileOpen;
    QAction *FileStart;
    QAction *FileExport;
    QAction *UntitledSeparator;
    QAction *FileReset;
    QAction *AppleAbout;
    QAction *FilePref;
    QAction *FileQuit;

    QMenu *EditMenu;
    QAction *EditUndo;
    QAction *UntitledMenu0;
    QAction *EditCut;
    QAction *EditCopy;
    QAction *EditPaste;
    QAction *EditClear;

    QMenu *Help;
    QAction *HelpLink;
    QAction *HelpGuide;

private:
    QMenuBar *m_bar;
};
