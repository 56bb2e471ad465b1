#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The name/value pairs of the preferences file: two lines a pair, names
// compared ignoring case, every pair kept in its order whether the program
// uses it or not.
class PrefPairs
{
public:
    // Lines may end with LF, CR or CR LF; a name on the last line gets an
    // empty value.
    static PrefPairs parse(const QByteArray &text);
    QByteArray serialize() const;

    // The value of the first pair of that name, or `fallback` when there is none.
    QString value(const QString &name, const QString &fallback) const;
    // Replaces the value of the first pair of that name, or appends a pair.
    void setValue(const QString &name, const QString &value);

    const QStringList &names() const { return m_names; }
    const QStringList &items() const { return m_items; }

private:
    qsizetype indexOf(const QString &name) const;

    QStringList m_names;
    QStringList m_items;
};
