#pragma once

#include <QHash>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

// The order in which renames in one folder are done, so that a new name
// held by an entry that the same renames move away is still reached: the
// row waits until that entry has moved (later in the same pass), and a
// cycle (a → b, b → a) is broken by moving one entry aside to a temporary
// name first. A name held by an entry that stays is a failure, as before.
//
// It decides only; whoever owns the entries (the run on the disk, the plan
// in memory) does each rename and tells it how it went. Both therefore
// reach the same names and the same failures.
class RenameChains
{
public:
    // The name a row's entry has now, and the name it is to get.
    using NameOfRow = std::function<QString(int row)>;

    // In a folder that `ignoresCase`, names that differ only by letter case
    // are one name.
    RenameChains(int rowCount, NameOfRow currentName, NameOfRow newName, bool ignoresCase = false);

    enum class Action { Rename, MoveAside, Done };
    struct Next
    {
        Action action;
        int row;
    };
    // What to do next: try a row's rename (rows in order, and rows whose
    // new name has become free as soon as it has), or move a row of a
    // cycle aside; Done once every row has settled.
    Next next();
    // The rows next() gives next, up to `count` of them, as long as every
    // rename tried meanwhile works: the rows whose new name has become
    // free, then those not tried yet, in order. None once only the rows of
    // cycles are left.
    std::vector<int> upcoming(int count) const;
    // Rows that have settled (renamed, or failed for good).
    int settledCount() const { return m_settled; }
    // Whether an entry moved aside still waits under its temporary name
    // for the name the cycle frees.
    bool hasRowAside() const { return m_aside > 0; }

    // The row's rename worked: its old name is free.
    void renamed(int row, const QString &oldName);
    // The row's new name is taken. Returns true when the row waits for it
    // (the entry holding it is one of these rows and will move away);
    // false when that is a failure.
    bool waitForName(int row, const QString &taken);
    // The row's rename, or its move aside, failed for good.
    void failed(int row);
    // The row moved aside from `oldName` to a temporary name; it still
    // waits for its new name.
    void movedAside(int row, const QString &oldName, const QString &temporaryName);

    // A name for moving an entry aside, in the same folder, unlikely to be
    // taken (a rename never replaces one that is).
    static QString temporaryName();

private:
    enum class State : char { Unvisited, Waiting, Settled };
    QString key(const QString &name) const;
    void settle(int row);
    // Rows waiting for `name` may try again.
    void release(const QString &name);
    // Which rows hold which names now, made at the first taken name.
    void mapHolders();

    NameOfRow m_currentName;
    NameOfRow m_newName;
    std::vector<State> m_state;
    std::vector<char> m_movedAside;
    int m_nextUnvisited = 0;
    int m_settled = 0;
    int m_aside = 0; // rows moved aside and not settled yet
    int m_asideCursor = 0;
    std::deque<int> m_ready;
    QHash<QString, std::vector<int>> m_waitingFor;
    QHash<QString, int> m_holders;
    bool m_holdersMapped = false;
    bool m_givenUp = false; // no row waits any more
    bool m_ignoresCase = false;
};
