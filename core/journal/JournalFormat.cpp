/*
 * Turns actions, entry kinds, names and numbers into the fields of a journal line, and reads words
 * and names back from them. One table for each enum is searched in both directions, so writing and
 * reading use the same words. Names go out through appendField and come back through textOf, which
 * undoes the percent-encoding; numbers are only written here.
 */
#include "core/journal/JournalFormat.h"

#include "core/platform/FileName.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace journal {

namespace {

// Journals on disk hold these words: once a word is changed, actionOf no longer knows it in the
// journals written before.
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

// Cannot clash with a name: appendEncoded writes a dash as %2D, so a file called "-" becomes
// "%2D", and textOf tests for the bare dash before it decodes.
const QByteArray none = QByteArrayLiteral("-");

void appendEncoded(QByteArray &line, char c)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.'
                       || c == '_' || c == '~';
    if (plain) {
        line += c;
        return;
    }
    // A char may be signed, and a negative value would index outside `hex`; as unsigned, the byte
    // 0xE3 gives "%E3".
    const auto byte = static_cast<unsigned char>(c);
    line += '%';
    line += hex[byte >> 4];
    line += hex[byte & 15];
}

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
    QByteArray line;
    appendField(line, text);
    return line;
}

void appendField(QByteArray &line, const QString &text)
{
    if (text.isEmpty()) {
        line += none;
        return;
    }
    // As QByteArray::toPercentEncoding("/._~", "-") writes it, without the
    // copies it makes; an ASCII name is its own bytes.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        for (const QChar c : text)
            appendEncoded(line, static_cast<char>(c.unicode()));
        return;
    }
    for (const char c : fs::nameBytes(text))
        appendEncoded(line, c);
}

namespace {

template<typename Number>
void appendDigits(QByteArray &line, Number number)
{
    // The longest 64-bit number takes 20 characters, sign included, so to_chars cannot run out of
    // room; it writes no terminator, hence the length taken from `ptr`.
    char digits[24];
    line.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
}

} // namespace

void appendNumber(QByteArray &line, std::int64_t number)
{
    appendDigits(line, number);
}

void appendNumber(QByteArray &line, std::uint64_t number)
{
    appendDigits(line, number);
}

QString textOf(const QByteArray &field)
{
    return field == none ? QString() : fs::nameText(QByteArray::fromPercentEncoding(field));
}

} // namespace journal
