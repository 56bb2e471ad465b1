#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// Names one after another in one text of its own, with where each ends: a
// million names take their characters and four bytes each (up to 4 G
// characters in all), where as many strings of their own would take some
// 64 bytes each on the heap, and each is copied in without an allocation of
// its own. It shares its text with nothing, so a list made on one thread
// may be read on another, whatever becomes of what the names came from.
class NameList
{
public:
    // Room for `names` names of `characters` characters in all.
    void reserve(size_t names, qsizetype characters);
    void append(QStringView name);

    size_t size() const { return m_ends.size(); }
    // Name `i`, a view of the list's own text: good as long as the list.
    QStringView operator[](size_t i) const;

private:
    QString m_text;
    std::vector<std::uint32_t> m_ends; // where each name ends in m_text
};
