#pragma once

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;

// The one menu bar, its three menus and every item, found by name. Items are
// switched on and off only through their enabled state.
class MenuBar : public QObject
{
    Q_OBJECT
public:
    explicit MenuBar(QObject *parent = nullptr);

    // The bar, handed to the main window that shows it.
    QMenuBar *bar() const { return m_bar; }

    QMenu *fileMenu;
    QAction *openAction;
    QAction *runAction;
    // Stops the run, or the undoing of one, in progress (Escape).
    QAction *stopAction;
    QAction *previewAction;
    // Undoes the newest run that is not undone yet.
    QAction *undoRunAction;
    QAction *exportAction;
    QAction *fileSeparator;
    QAction *resetAction;
    QAction *aboutAction;
    QAction *preferencesAction;
    QAction *quitAction;

    QMenu *editMenu;
    QAction *undoAction;
    QAction *editSeparator;
    QAction *cutAction;
    QAction *copyAction;
    QAction *pasteAction;
    QAction *clearAction;
    QAction *rowsSeparator;
    // Limits the run, the preview and the counters to the rows selected.
    QAction *chosenOnlyAction;
    // Selects the rows whose extension is one of those the user types.
    QAction *chooseByExtensionAction;

    QMenu *helpMenu;
    QAction *homePageAction;
    QAction *userGuideAction;

private:
    QMenuBar *m_bar;
};
