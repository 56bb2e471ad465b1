/*
 * Each change to the table takes the lock for one write, while copying the names holds it
 * throughout.
 */
#include "core/run/RunResults.h"

NameList RunResults::names() const
{
    // One Reading spans both passes, so the lengths summed first still match the names appended
    // after.
    const Reading table = read();
    qsizetype characters = 0;
    for (int r = 0; r < table.count(); ++r)
        characters += table.name(r).size();
    NameList names;
    names.reserve(static_cast<size_t>(table.count()), characters);
    for (int r = 0; r < table.count(); ++r)
        names.append(table.name(r));
    return names;
}

void RunResults::add(ResultRow row)
{
    const std::lock_guard lock(m_lock);
    m_rows.push_back(std::move(row));
}

void RunResults::setName(int r, const QString &name)
{
    const std::lock_guard lock(m_lock);
    // `r` must be a row already added: the index is unchecked.
    m_rows[static_cast<size_t>(r)].name = name;
}

void RunResults::markReplaced(int r)
{
    const std::lock_guard lock(m_lock);
    m_rows[static_cast<size_t>(r)].replaced = true;
}
