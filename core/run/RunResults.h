#pragma once

#include "core/run/NameList.h"
#include "core/run/ResultRow.h"
#include "core/run/TextStore.h"

#include <QString>
#include <QStringView>

#include <mutex>
#include <vector>

class RunEngine;

// A run's result table: one row for each entry collecting found, in source
// order, with the name it has now. The run fills and renames it on the
// thread that does its items; a window shows it meanwhile from its own.
// Whoever holds it (it goes about as a shared pointer) keeps its rows and
// the texts of their names; a name is lent only by a Reading and only for
// as long as that Reading lasts, and what is kept beyond it is a copy
// (names() for all of them).
class RunResults
{
public:
    RunResults() = default;
    RunResults(const RunResults &) = delete;
    RunResults &operator=(const RunResults &) = delete;

    // The table held still, for a thread other than the run's: the run
    // waits to change it while a Reading lasts, so keep one short.
    class Reading
    {
    public:
        explicit Reading(const RunResults &results) : m_lock(results.m_lock), m_rows(results.m_rows) {}
        Reading(const Reading &) = delete;
        Reading &operator=(const Reading &) = delete;

        int count() const { return static_cast<int>(m_rows.size()); }
        // Result row `r`'s name as it is now, lent for as long as this
        // Reading lasts (never by a Reading that ends with the statement).
        QStringView name(int r) const & { return m_rows[static_cast<size_t>(r)].name; }
        QStringView name(int r) const && = delete;
        // The row of the source list that result row `r` came from.
        int source(int r) const { return m_rows[static_cast<size_t>(r)].source; }

    private:
        std::lock_guard<std::mutex> m_lock;
        const std::vector<ResultRow> &m_rows;
    };
    Reading read() const { return Reading(*this); }

    // Every name as it is now, copied into a list of its own: good after
    // the table has gone, on any thread.
    NameList names() const;

private:
    friend class RunEngine;

    // The run's own side: the rows as they are, read on its thread (or
    // between its items) without waiting; every change is made under the
    // lock, so that a Reading sees each row whole.
    const std::vector<ResultRow> &rows() const { return m_rows; }
    void reserve(size_t rows) { m_rows.reserve(rows); }
    void add(ResultRow row);
    // Result row `r` is known by `name` from now on, a text of the table.
    void setName(int r, const QString &name);
    void markReplaced(int r);
    // A text of the table's own, good as long as the table: the names the
    // run gives, a million of them, take what their characters do.
    QString keep(QStringView text) { return m_names.keep(text); }

    TextStore m_names;
    std::vector<ResultRow> m_rows;
    mutable std::mutex m_lock;
};
