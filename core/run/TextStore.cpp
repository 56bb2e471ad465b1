#include "core/run/TextStore.h"

#include <algorithm>

void TextStore::clear()
{
    std::vector<std::unique_ptr<QChar[]>>().swap(m_blocks);
    m_used = blockSize;
}

QString TextStore::keep(QStringView text)
{
    const qsizetype size = text.size();
    QChar *place;
    if (size > blockSize) {
        // A text longer than a block has one of its own, before the last
        // one, which stays open for the next.
        auto own = std::make_unique<QChar[]>(static_cast<size_t>(size));
        place = own.get();
        m_blocks.insert(m_blocks.empty() ? m_blocks.end() : m_blocks.end() - 1, std::move(own));
    } else {
        if (blockSize - m_used < size) {
            m_blocks.push_back(std::make_unique<QChar[]>(static_cast<size_t>(blockSize)));
            m_used = 0;
        }
        place = m_blocks.back().get() + m_used;
        m_used += size;
    }
    std::copy(text.begin(), text.end(), place);
    return QString::fromRawData(place, size);
}
