#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <vector>

// Rows found by the hash of a name: which of them may have it, for the
// caller to tell by their names. Our own table, not a QHash: a QHash cannot
// say where a key is before looking it up, so a million look-ups in a
// folder's order (which is not the rows') would each wait for memory in
// turn; here a batch of look-ups asks for its slots all at once
// (prefetch). Eight bytes a slot, a third of them left empty.
class RowsByHash
{
public:
    explicit RowsByHash(size_t rows = 0) : m_slots(std::max<size_t>(rows + rows / 2, 16)) {}

    void insert(quint32 hash, int row)
    {
        size_t at = home(hash);
        while (m_slots[at].row != empty)
            at = after(at);
        m_slots[at] = {hash, row};
    }

    // Brings the slot the look-up of `hash` starts at into the cache, ahead
    // of it.
    void prefetch(quint32 hash) const { __builtin_prefetch(&m_slots[home(hash)]); }

    // The first row stored under `hash`, or -1.
    int firstRow(quint32 hash) const
    {
        for (size_t at = home(hash); m_slots[at].row != empty; at = after(at)) {
            if (m_slots[at].hash == hash)
                return m_slots[at].row;
        }
        return empty;
    }

    // Tells `found` every row stored under `hash`, in the order they came.
    template<typename Found>
    void forEachRow(quint32 hash, Found &&found) const
    {
        for (size_t at = home(hash); m_slots[at].row != empty; at = after(at)) {
            if (m_slots[at].hash == hash)
                found(m_slots[at].row);
        }
    }

private:
    static constexpr int empty = -1;
    struct Slot
    {
        quint32 hash = 0;
        int row = empty;
    };

    // Any number of slots: the hash scaled to them, not masked.
    size_t home(quint32 hash) const { return static_cast<size_t>((quint64(hash) * m_slots.size()) >> 32); }
    size_t after(size_t at) const { return at + 1 == m_slots.size() ? 0 : at + 1; }

    std::vector<Slot> m_slots;
};
