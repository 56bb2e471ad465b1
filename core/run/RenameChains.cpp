/*
 * Decides the order of renames without touching any entry: the caller asks next() for a step,
 * carries it out and reports back through renamed(), waitForName(), failed() or movedAside(). A
 * row whose new name is held by a row still to move is parked under that name's key. Once the name
 * is freed or its holder fails, release() moves the parked rows to the ready queue, which next()
 * serves before untried rows.
 */
#include "core/run/RenameChains.h"

#include "core/platform/LetterCase.h"

#include <QRandomGenerator>

#include <algorithm>
#include <utility>

RenameChains::RenameChains(int rowCount, NameOfRow currentName, NameOfRow newName, bool ignoresCase)
    : m_currentName(std::move(currentName)),
      m_newName(std::move(newName)),
      m_state(static_cast<size_t>(rowCount), State::Unvisited),
      m_movedAside(static_cast<size_t>(rowCount), 0),
      m_ignoresCase(ignoresCase)
{
}

QString RenameChains::key(const QString &name) const
{
    return fs::nameKey(name, m_ignoresCase);
}

QString RenameChains::temporaryName()
{
    return QStringLiteral(".quillet-") + QString::number(QRandomGenerator::global()->generate(), 36);
}

RenameChains::Next RenameChains::next()
{
    while (!m_ready.empty()) {
        const int row = m_ready.front();
        m_ready.pop_front();
        if (m_state[static_cast<size_t>(row)] != State::Settled)
            return {Action::Rename, row};
    }
    const int rows = static_cast<int>(m_state.size());
    if (m_nextUnvisited < rows)
        return {Action::Rename, m_nextUnvisited++};
    if (m_settled == rows)
        return {Action::Done, -1};
    // Every row left waits for a name held by another that waits too: a
    // cycle. Moving aside one whose name is waited for sets it going.
    for (; m_asideCursor < rows; ++m_asideCursor) {
        // For a → b (row 0) and b → a (row 1), both wait, so row 0 moves aside. That frees a for
        // row 1, whose rename frees b for row 0.
        const int row = m_asideCursor;
        if (m_state[static_cast<size_t>(row)] == State::Waiting && !m_movedAside[static_cast<size_t>(row)]
            && m_waitingFor.contains(key(m_currentName(row))))
            return {Action::MoveAside, m_asideCursor++};
    }
    // Nothing can set them going: they try once more, and fail.
    m_givenUp = true;
    // The same row is returned until the caller settles it, since waitForName() now refuses every
    // wait.
    for (int row = 0; row < rows; ++row) {
        if (m_state[static_cast<size_t>(row)] != State::Settled)
            return {Action::Rename, row};
    }
    return {Action::Done, -1};
}

std::vector<int> RenameChains::upcoming(int count) const
{
    std::vector<int> rows;
    for (const int row : m_ready) {
        if (static_cast<int>(rows.size()) == count)
            return rows;
        if (m_state[static_cast<size_t>(row)] != State::Settled)
            rows.push_back(row);
    }
    const int end = std::min(static_cast<int>(m_state.size()), m_nextUnvisited + count - static_cast<int>(rows.size()));
    for (int row = m_nextUnvisited; row < end; ++row)
        rows.push_back(row);
    return rows;
}

void RenameChains::mapHolders()
{
    // Built once, then kept current by renamed() and movedAside(), so a folder without taken names
    // never pays for it.
    m_holdersMapped = true;
    m_holders.reserve(static_cast<qsizetype>(m_state.size()));
    for (size_t row = 0; row < m_state.size(); ++row) {
        if (m_state[row] != State::Settled)
            m_holders.insert(key(m_currentName(static_cast<int>(row))), static_cast<int>(row));
    }
}

bool RenameChains::waitForName(int row, const QString &takenName)
{
    if (m_givenUp)
        return false;
    if (!m_holdersMapped)
        mapHolders();
    const QString taken = key(takenName);
    const int holder = m_holders.value(taken, -1);
    // Waiting helps only if the holder will give the name up: not an entry outside these rows, the
    // row itself, a settled row, or one whose new name has the same key.
    if (holder < 0 || holder == row || m_state[static_cast<size_t>(holder)] == State::Settled
        || key(m_newName(holder)) == taken)
        return false;
    m_state[static_cast<size_t>(row)] = State::Waiting;
    m_waitingFor[taken].push_back(row);
    return true;
}

void RenameChains::release(const QString &name)
{
    const auto waiting = m_waitingFor.constFind(name);
    if (waiting == m_waitingFor.cend())
        return;
    // Rows keep the order in which they began to wait, so the first gets the name and later ones
    // find it taken again.
    m_ready.insert(m_ready.end(), waiting->begin(), waiting->end());
    m_waitingFor.erase(waiting);
}

void RenameChains::settle(int row)
{
    m_state[static_cast<size_t>(row)] = State::Settled;
    ++m_settled;
    if (m_movedAside[static_cast<size_t>(row)])
        --m_aside;
}

void RenameChains::renamed(int row, const QString &oldName)
{
    const QString old = key(oldName);
    if (m_holdersMapped && m_holders.value(old, -1) == row)
        m_holders.remove(old);
    settle(row);
    release(old);
}

void RenameChains::failed(int row)
{
    // Settling comes before the release, so that rows trying again see a settled holder and fail
    // instead of waiting once more.
    settle(row);
    // Those waiting for its name try again, and fail: it stays.
    release(key(m_currentName(row)));
}

void RenameChains::movedAside(int row, const QString &oldName, const QString &temporaryName)
{
    m_movedAside[static_cast<size_t>(row)] = 1;
    ++m_aside;
    m_holders.remove(key(oldName));
    // The row stays parked under its new name; only the name it holds changes.
    m_holders.insert(key(temporaryName), row);
    release(key(oldName));
}
