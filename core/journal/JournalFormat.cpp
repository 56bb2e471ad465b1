/*
 * Translates between the values of a change and the text on a journal line, in both directions.
 * One table for actions and one for kinds serve writing and reading alike, so a word cannot differ
 * between the two. Names pass through field and come back through textOf.
 */
#include "core/journal/JournalFormat.h"

#include "core/platform/FileName.h"

#include <array>
#include <utility>

namespace journal {

namespace {

// These words are stored in journals: changing one makes lines already written with it unreadable.
const std::array<std::pair<JournalAction, QByteArray>, 5> words = {{
    {JournalAction::Trash, "trash"},
    {JournalAction::Rename, "rename"},
    {JournalAction::MakeFolder, "mkdir"},
    {JournalAction::FolderMade, "made"},
    {JournalAction::Move, "move"},
}};

const std::array<std::pair<EntryKind, QByteArray>, 4> kindWords = {{
    {EntryKind::File, "file"},
    {EntryKind::Folder, "folder"},
    {EntryKind::Link, "link"},
    {EntryKind::Other, "other"},
}};

const QByteArray none = QByteArrayLiteral("-");

} // namespace

QByteArray wordOf(JournalAction action)
{
    for (const auto &[a, word] : words) {
        if (a == action)
            return word;
    }
    return {};
}

std::optional<JournalAction> actionOf(const QByteArray &word)
{
    for (const auto &[action, w] : words) {
        if (w == word)
            return action;
    }
    return std::nullopt;
}

QByteArray wordOf(EntryKind kind)
{
    for (const auto &[k, word] : kindWords) {
        if (k == kind)
            return word;
    }
    return {};
}

std::optional<EntryKind> kindOf(QByteArrayView word)
{
    for (const auto &[kind, w] : kindWords) {
        if (w == word)
            return kind;
    }
    return std::nullopt;
}

QByteArray field(const QString &text)
{
    // "-" is encoded although percent-encoding normally leaves it, so an entry named "-" is
    // written %2D and cannot be taken for none. "a-b c" becomes a%2Db%20c.
    return text.isEmpty() ? none : fs::nameBytes(text).toPercentEncoding("/._~", "-");
}

QString textOf(const QByteArray &field)
{
    return field == none ? QString() : fs::nameText(QByteArray::fromPercentEncoding(field));
}

} // namespace journal
