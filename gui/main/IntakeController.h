#pragma once

#include <QObject>
#include <QString>

struct FolderIntake;
class IntakeDriver;
class QMimeData;
class QWidget;
struct TakenFolder;

// Takes a folder in: from the folder chooser, a drop or a path given. It
// reads the folder aside (IntakeDriver) and says what the window shows:
// that a read lasts, the folder once read, and, as dialogs of its own, why
// a drop or a folder was refused. One folder at a time: while one is read,
// every other is turned away.
class IntakeController : public QObject
{
    Q_OBJECT
public:
    // `window` is where its dialogs belong.
    explicit IntakeController(QWidget *window);

    // Takes in the folder the user chooses with the folder chooser.
    void chooseFolder();
    // Takes in the folder of a drag's first item.
    void takeDrop(const QMimeData *item);
    // Takes in a folder as the chooser or a drop gives it.
    void takeIn(const QString &folder);
    bool isReading() const;

signals:
    // The read lasts: how many entries it has read so far, then again
    // every so often.
    void readingShown(const QString &status);
    // The read is over; the window shows what it showed before.
    void readingEnded();
    // The folder is read: `intake` holds its rows, for the window to take.
    void folderTaken(const TakenFolder &folder, FolderIntake &intake);
    // The intake is over: the folder is on show, or the user was told why not.
    void ended();

private:
    void start(const QString &folder, qsizetype itemsGiven);
    void finished(const QString &folder, FolderIntake &intake);

    QWidget *m_window;
    IntakeDriver *m_driver;
    // How many items the chooser, the command line or a drop gave for the
    // intake under way: the first folder among them is taken in.
    qsizetype m_itemsGiven = 1;
};
