#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

// The name/value pairs of the preferences file: two lines a pair, names
// compared ignoring case, every pair kept in its order whether the program
// uses it or not. Lines are kept as their bytes, so that lines the program
// does not write come back unchanged whatever they hold.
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

    QStringList names() const;
    QStringList items() const;

private:
    qsizetype indexOf(const QString &name) const;

    QByteArrayList m_names;
    QByteArrayList m_items;
};
