/*
 * Reads preference text into two parallel lists, names and items, and writes them back as LF-ended
 * lines. Reading and changing a value both go through indexOf, so both act on the same pair.
 */
#include "app/PrefPairs.h"

namespace {

// Blank lines are kept, since dropping one would turn later names into values. A line end closing
// the text adds no extra line: "a\nb\n" gives two.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

} // namespace

PrefPairs PrefPairs::parse(const QByteArray &text)
{
    PrefPairs pairs;
    const QStringList lines = splitLines(QString::fromUtf8(text));
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        // The two lists must stay equally long, as an index found in m_names is used in m_items
        // without a further check.
        pairs.m_names.append(lines[i]);
        pairs.m_items.append(i + 1 < lines.size() ? lines[i + 1] : QString());
    }
    return pairs;
}

QByteArray PrefPairs::serialize() const
{
    QByteArray out;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        out += m_names[i].toUtf8() + '\n';
        out += m_items[i].toUtf8() + '\n';
    }
    return out;
}

qsizetype PrefPairs::indexOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString PrefPairs::value(const QString &name, const QString &fallback) const
{
    const qsizetype i = indexOf(name);
    return i < 0 ? fallback : m_items[i];
}

void PrefPairs::setValue(const QString &name, const QString &value)
{
    const qsizetype i = indexOf(name);
    if (i < 0) {
        m_names.append(name);
        m_items.append(value);
    } else {
        m_items[i] = value;
    }
}
