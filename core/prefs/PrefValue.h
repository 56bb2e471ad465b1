#pragma once

#include <QString>

#include <cstdint>

// The processing speeds of a run, in the order the preferences dialog
// lists them.
enum RunSpeed { SlowSpeed = 0, StandardSpeed = 1, FastSpeed = 2 };

// The program's own preference, stored as "pref": three comma-separated
// fields (show dialogs, open the folder after a run, processing speed).
struct PrefValue
{
    bool showDialogs = false;
    bool openFolder = false;
    RunSpeed timerSpeed = SlowSpeed;

    static inline const QString name = QStringLiteral("pref");
    // What applies when the file holds no "pref" pair.
    static inline const QString fallback = QStringLiteral("0,0,1");

    // A flag is on only when its field is exactly "1"; the speed is the
    // field's leading number, 0 when missing or not a number.
    static PrefValue parse(const QString &text);
    // A speed the program knows, as it is; any other as the standard speed,
    // so that what is shown and written back can be read again.
    static RunSpeed knownSpeed(std::int64_t speed);
    QString format() const;
};
