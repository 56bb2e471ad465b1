/*
 * Parses one journal line into a JournalLine, or gives nothing when a field does not fit.
 * readJournalLine splits the text at spaces and picks the form by the first word and the number of
 * fields: changes go to changeOf, while folders, steps, ends and timed marks are handled in turn.
 * The helpers check one field each and return an optional, and one failing field refuses the whole
 * line. Nothing is remembered between lines, so their order is not checked here.
 */
#include "core/journal/JournalLine.h"

#include "core/journal/JournalFormat.h"

#include <QList>

namespace {

using Fields = QList<QByteArrayView>;

// Two spaces in a row give an empty field, which the checks on fields then refuse. There is at
// least one field even for an empty line, so f[0] is valid. The views point into the bytes of
// `line`, which must outlive them.
Fields fieldsOf(QByteArrayView line)
{
    Fields fields;
    qsizetype start = 0;
    for (qsizetype space; (space = line.indexOf(' ', start)) >= 0; start = space + 1)
        fields << line.sliced(start, space - start);
    fields << line.sliced(start);
    return fields;
}

std::optional<std::uint64_t> numberOf(QByteArrayView field)
{
    // The largest unsigned 64-bit value has 20 digits. The loop refuses signs and blanks; 20
    // digits that are still too large, such as 18446744073709551616, are caught through `ok`.
    if (field.isEmpty() || field.size() > 20)
        return std::nullopt;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    bool ok = false;
    const std::uint64_t number = field.toULongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

std::optional<std::int64_t> signedNumberOf(QByteArrayView field)
{
    // A lone "-" is not taken as a sign, so it reaches numberOf whole and is refused. With the
    // magnitude held to INT64_MAX, neither the cast nor the negation can overflow.
    const bool negative = field.startsWith('-') && field.size() > 1;
    const std::optional<std::uint64_t> magnitude = numberOf(negative ? field.sliced(1) : field);
    if (!magnitude || *magnitude > std::uint64_t(INT64_MAX))
        return std::nullopt;
    return negative ? -std::int64_t(*magnitude) : std::int64_t(*magnitude);
}

// The bytes a field may hold: those the journal leaves as they are and
// percent-encoded ones ("-" alone stands for none).
bool isEncoded(QByteArrayView field)
{
    if (field.isEmpty())
        return false;
    for (const char c : field) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '%'
                           || c == '/' || c == '.' || c == '_' || c == '~';
        if (!plain && field != "-")
            return false;
    }
    return true;
}

// The name in `field`: one entry's name, or empty for "-" when `mayBeNone`.
std::optional<QString> nameOf(QByteArrayView field, bool mayBeNone)
{
    if (!isEncoded(field))
        return std::nullopt;
    if (field == "-")
        return mayBeNone ? std::optional(QString()) : std::nullopt;
    // The name is checked after decoding: "%2F" stands for a slash and "%2E%2E" for "..", and both
    // would pass a check of the raw field.
    const QByteArray bytes = QByteArray::fromPercentEncoding(field.toByteArray());
    if (bytes == "." || bytes == ".." || bytes.contains('/') || bytes.contains('\0'))
        return std::nullopt;
    return journal::textOf(field.toByteArray());
}

std::optional<QDateTime> timeOf(QByteArrayView field)
{
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(field), Qt::ISODate);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

std::optional<JournalLine> changeOf(JournalAction action, const Fields &f)
{
    // The action word, `in`, name, target, device, inode and `born` make seven fields; kind, size
    // and modification time bring them to ten. The indexes below rely on this check.
    if (f.size() != 7 && f.size() != 10)
        return std::nullopt;
    const bool makesFolder = action == JournalAction::MakeFolder || action == JournalAction::FolderMade;
    // Folders are made, entries trashed and moved from, in the folder
    // itself; only renames happen in a group folder too.
    const bool inTheFolder = makesFolder || action == JournalAction::Move || action == JournalAction::Trash;
    const std::optional<QString> in = nameOf(f[1], true);
    const std::optional<QString> name = nameOf(f[2], false);
    const bool hasTarget = action == JournalAction::Rename || action == JournalAction::Move;
    const std::optional<QString> target = hasTarget ? nameOf(f[3], false) : nameOf(f[3], true);
    const std::optional<std::uint64_t> device = numberOf(f[4]);
    const std::optional<std::uint64_t> inode = numberOf(f[5]);
    const std::optional<std::int64_t> born = signedNumberOf(f[6]);
    // The optionals are tested first, so the dereferences after them are valid. Where the action
    // has no target, or must happen in the folder itself, that field has to be "-".
    if (!in || !name || !target || !device || !inode || !born || (inTheFolder && !in->isEmpty())
        || (!hasTarget && !target->isEmpty()))
        return std::nullopt;
    JournalLine line;
    line.change.action = action;
    line.change.in = *in;
    line.change.name = *name;
    line.change.target = *target;
    line.change.entry = {*device, *inode};
    line.change.born = *born;
    if (f.size() == 10) {
        const std::optional<EntryKind> kind = journal::kindOf(f[7]);
        const std::optional<std::int64_t> size = signedNumberOf(f[8]);
        const std::optional<std::int64_t> modified = signedNumberOf(f[9]);
        if (!kind || !size || !modified)
            return std::nullopt;
        line.change.hasLook = true;
        line.change.kind = *kind;
        line.change.look = {*size, *modified};
    }
    return line;
}

} // namespace

std::optional<JournalLine> readJournalLine(QByteArrayView text)
{
    const Fields f = fieldsOf(text);
    const QByteArrayView word = f[0];
    if (const std::optional<JournalAction> action = journal::actionOf(word.toByteArray()))
        return changeOf(*action, f);
    if (word == journal::unmadeWord && f.size() > 1) {
        const std::optional<JournalAction> action = journal::actionOf(f[1].toByteArray());
        // Dropping the first field puts the action word at index 0, where changeOf expects it, so
        // an unmade line has 8 or 11 fields in all.
        std::optional<JournalLine> line = action ? changeOf(*action, f.mid(1)) : std::nullopt;
        if (line)
            line->change.unmade = true;
        return line;
    }
    JournalLine line;
    const bool byLook = f.size() == 6 && f[4] == "look";
    if (word == "folder" && (f.size() == 4 || byLook)) {
        const std::optional<std::uint64_t> device = numberOf(f[2]);
        const std::optional<std::uint64_t> inode = numberOf(f[3]);
        // A path holds slashes, so nameOf cannot check it; "-" is refused here, and the decoded
        // bytes must start with "/".
        if (!isEncoded(f[1]) || f[1] == "-" || !device || !inode)
            return std::nullopt;
        const QByteArray path = QByteArray::fromPercentEncoding(f[1].toByteArray());
        if (!path.startsWith('/') || path.contains('\0'))
            return std::nullopt;
        line.kind = JournalLineKind::Folder;
        line.folderPath = journal::textOf(f[1].toByteArray());
        line.folder.id = {*device, *inode};
        if (byLook) {
            if (!isEncoded(f[5]))
                return std::nullopt;
            line.folder.telling = EntryTelling::Look;
            line.folder.volume = journal::textOf(f[5].toByteArray());
        }
        return line;
    }
    if (word == "step" && f.size() == 2) {
        const std::optional<std::uint64_t> step = numberOf(f[1]);
        if (!step || *step < 1 || *step > 5)
            return std::nullopt;
        line.kind = JournalLineKind::StepEnded;
        line.step = int(*step);
        return line;
    }
    if (word == "end" && f.size() == 2 && isEncoded(f[1])) {
        line.kind = JournalLineKind::Ended;
        line.stopped = f[1] == journal::stoppedWord;
        return line;
    }
    // Only a partly undone mark may say how far a stopped undo got.
    const bool undoneFromEnd = f.size() == 3 && word == journal::partlyUndoneWord;
    // What is left must be a word with a time: two fields, or three for a partly undone mark. With
    // any other count `time` stays empty and the line is refused.
    const std::optional<QDateTime> time = f.size() == 2 || undoneFromEnd ? timeOf(f[1]) : std::nullopt;
    if (!time)
        return std::nullopt;
    if (undoneFromEnd) {
        const std::optional<std::uint64_t> count = numberOf(f[2]);
        // A count of 0 would read the same as no count at all. The upper limit also keeps the
        // conversion to qint64 in range.
        if (!count || *count == 0 || *count > std::uint64_t(journal::largestJournal))
            return std::nullopt;
        line.undoneFromEnd = qint64(*count);
    }
    // Holds the time of whichever mark this line is, not only that of a start, so it has to be
    // read together with `kind`.
    line.started = *time;
    if (word == "started")
        line.kind = JournalLineKind::Started;
    else if (word == journal::undoneWord)
        line.kind = JournalLineKind::Undone;
    else if (word == journal::partlyUndoneWord)
        line.kind = JournalLineKind::PartlyUndone;
    else if (word == journal::setAsideWord)
        line.kind = JournalLineKind::SetAside;
    else
        return std::nullopt;
    return line;
}
