/*
 * Joins names into one text and cuts them out again by their ends.
 */
#include "core/run/NameList.h"

void NameList::reserve(size_t names, qsizetype characters)
{
    m_ends.reserve(names);
    m_text.reserve(characters);
}

void NameList::append(QStringView name)
{
    m_text.append(name);
    m_ends.push_back(static_cast<std::uint32_t>(m_text.size()));
}

QStringView NameList::operator[](size_t i) const
{
    // After "ab" and "c" the ends are 2 and 3, so name 1 starts at 2.
    const std::uint32_t start = i == 0 ? 0 : m_ends[i - 1];
    return QStringView(m_text).sliced(start, m_ends[i] - start);
}
