#pragma once

#include "core/prefs/PrefPairs.h"
#include "core/platform/FileResult.h"

#include <QString>

// The preferences file in the user's preferences folder: read once when the
// program opens, written once when it closes.
class PreferencesFile
{
public:
    // Loads the file of that name from the preferences folder (creating the
    // folder and an empty file when missing). An unreadable file loads as
    // empty; its failure is returned.
    FileResult load(const QString &fileName);
    // Writes every pair back, through a temporary file.
    FileResult save() const;

    QString value(const QString &name, const QString &fallback) const;
    void setValue(const QString &name, const QString &value);

    const QString &filePath() const { return m_prefFile; }

private:
    QString m_prefFile;
    PrefPairs m_pairs;
    // A file that could not be read is never overwritten, so pairs that
    // could not be read are not lost.
    bool m_readFailed = false;
};
