#pragma once

#include <QString>

// The program's own preference, stored as "pref": three comma-separated
// fields (show dialogs, open the folder after a run, processing speed).
struct PrefValue
{
    bool showDialogs = false;
    bool openFolder = false;
    int timerSpeed = 0;

    static inline const QString name = QStringLiteral("pref");
    // What applies when the file holds no "pref" pair.
    static inline const QString fallback = QStringLiteral("0,0,1");

    // A flag is on only when its field is exactly "1"; the speed is the
    // field's leading number, 0 when missing or not a number.
    static PrefValue parse(const QString &text);
    QString format() const;
};
