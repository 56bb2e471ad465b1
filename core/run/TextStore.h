#pragma once

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

// Texts kept one after another in blocks that never move, each handed out
// as a QString over its own characters (QString::fromRawData): a million
// short names, each a QString of its own, would take 64 bytes a name on
// the heap; here they take what their characters do. The texts live as
// long as the store: copies of them share its characters and must not
// outlive it, nor go to another thread that may read them after it lets
// them go; whatever is kept beyond takes a copy of its own (ownedCopy, or a
// NameList for many).
class TextStore
{
public:
    TextStore() = default;
    TextStore(const TextStore &) = delete;
    TextStore &operator=(const TextStore &) = delete;
    // Moved, the blocks stay where they are: the texts handed out stay good.
    TextStore(TextStore &&) = default;
    TextStore &operator=(TextStore &&) = default;

    QString keep(QStringView text);
    // Lets every text go: none may be read any more.
    void clear();

private:
    static constexpr qsizetype blockSize = 32 * 1024; // characters
    std::vector<std::unique_ptr<QChar[]>> m_blocks;
    qsizetype m_used = blockSize; // in the last block
};

// A copy of a text with characters of its own, whatever it was made from.
inline QString ownedCopy(const QString &text)
{
    return QString(text.constData(), text.size());
}
