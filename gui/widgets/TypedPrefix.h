#pragma once

#include <QElapsedTimer>
#include <QString>

// Type-to-select: keys typed within half a second of each other make up
// the start of the name to look for.
class TypedPrefix
{
public:
    // Adds the text of a key typed now; returns what has been typed so far.
    const QString &add(const QString &key)
    {
        if (m_typedAt.isValid() && m_typedAt.elapsed() < 500)
            m_text += key;
        else
            m_text = key;
        m_typedAt.start();
        return m_text;
    }

    // Whether `name` begins with the text typed, whatever its case.
    bool begins(QStringView name) const
    {
        return name.left(m_text.size()).compare(m_text, Qt::CaseInsensitive) == 0;
    }
    // What has been typed so far.
    const QString &text() const { return m_text; }

private:
    QString m_text;
    QElapsedTimer m_typedAt;
};
