/*
 * Splits text into lines and takes them two at a time into parallel lists, where one index gives a
 * name and its value. Both lists must grow together, since lookups and serialize() use an index
 * into the names on the values. Bytes are decoded only to compare or hand out, and serialize()
 * ends each line with LF, whatever ended it before.
 */
#include "core/prefs/PrefPairs.h"

namespace {

QByteArrayList splitLines(const QByteArray &text)
{
    QByteArrayList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r')
            continue;
        lines.append(text.mid(start, i - start));
        // The LF of a CR LF is skipped here; otherwise it would end an extra empty line and turn
        // later names into values.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Only text after the last line end makes another line: "a\n1\n" gives two, not an empty
    // third.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QStringList decoded(const QByteArrayList &lines)
{
    QStringList texts;
    texts.reserve(lines.size());
    for (const QByteArray &line : lines)
        texts.append(QString::fromUtf8(line));
    return texts;
}

} // namespace

PrefPairs PrefPairs::parse(const QByteArray &text)
{
    PrefPairs pairs;
    const QByteArrayList lines = splitLines(text);
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        pairs.m_names.append(lines[i]);
        pairs.m_items.append(i + 1 < lines.size() ? lines[i + 1] : QByteArray());
    }
    return pairs;
}

QByteArray PrefPairs::serialize() const
{
    QByteArray out;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        out += m_names[i] + '\n';
        out += m_items[i] + '\n';
    }
    return out;
}

QStringList PrefPairs::names() const
{
    return decoded(m_names);
}

QStringList PrefPairs::items() const
{
    return decoded(m_items);
}

qsizetype PrefPairs::indexOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (QString::fromUtf8(m_names[i]).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString PrefPairs::value(const QString &name, const QString &fallback) const
{
    const qsizetype i = indexOf(name);
    return i < 0 ? fallback : QString::fromUtf8(m_items[i]);
}

void PrefPairs::setValue(const QString &name, const QString &value)
{
    const qsizetype i = indexOf(name);
    if (i < 0) {
        m_names.append(name.toUtf8());
        m_items.append(value.toUtf8());
    } else {
        m_items[i] = value.toUtf8();
    }
}
