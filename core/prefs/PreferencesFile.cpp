/*
 * Holds the pairs of one file in memory between load() and save(). load() comes first, as it sets
 * the path without which save() refuses. setValue() changes only memory; save() then writes the
 * whole set. A failed read is remembered until the next load() and blocks saving meanwhile.
 */
#include "core/prefs/PreferencesFile.h"

#include "core/platform/FileSystem.h"

#include <QFileInfo>
#include <QStandardPaths>

FileResult PreferencesFile::load(const QString &fileName)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    m_prefFile = folder + QLatin1Char('/') + fileName;
    // Both are reset before anything can fail, so a second load() never keeps pairs or a failure
    // from the first.
    m_pairs = PrefPairs();
    m_readFailed = false;

    if (!fs::lookUp(m_prefFile).ok) {
        FileResult made = fs::makeFolders(folder);
        if (!made.ok)
            return made;
        return fs::writeFileAtomically(m_prefFile, QByteArray());
    }
    QByteArray contents;
    // A preferences file is a few lines: anything larger, or anything but
    // a regular file, is not ours to read.
    constexpr qint64 largestFile = 1024 * 1024;
    FileResult read = fs::readFile(m_prefFile, contents, largestFile);
    if (!read.ok) {
        m_readFailed = true;
        return read;
    }
    m_pairs = PrefPairs::parse(contents);
    return FileResult::done();
}

FileResult PreferencesFile::save() const
{
    if (m_prefFile.isEmpty())
        return FileResult::failed(QStringLiteral("no preferences file"));
    if (m_readFailed)
        return FileResult::failed(QStringLiteral("%1 could not be read; left as it is").arg(m_prefFile));
    // The folder may have been removed since load(), so it is ensured again before writing.
    FileResult made = fs::makeFolders(QFileInfo(m_prefFile).path());
    if (!made.ok)
        return made;
    return fs::writeFileAtomically(m_prefFile, m_pairs.serialize());
}

QString PreferencesFile::value(const QString &name, const QString &fallback) const
{
    return m_pairs.value(name, fallback);
}

void PreferencesFile::setValue(const QString &name, const QString &value)
{
    m_pairs.setValue(name, value);
}
