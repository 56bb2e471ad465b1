/*
 * Turns two on/off pairs of the preferences file into fields and back, with one shared rule for
 * what a stored value means.
 */
#include "core/prefs/ListPreferences.h"

#include "core/prefs/PreferencesFile.h"

namespace {

const QString on = QStringLiteral("1");
const QString off = QStringLiteral("0");

bool isOn(const PreferencesFile &file, const QString &name)
{
    return file.value(name, on) != off;
}

void keep(PreferencesFile &file, const QString &name, bool value)
{
    // A missing pair already reads as on, so true adds none; false writes "0".
    if (isOn(file, name) != value)
        file.setValue(name, value ? on : off);
}

} // namespace

ListPreferences ListPreferences::read(const PreferencesFile &file)
{
    ListPreferences preferences;
    preferences.useDateTaken = isOn(file, dateTakenName);
    preferences.naturalOrder = isOn(file, naturalOrderName);
    return preferences;
}

void ListPreferences::write(PreferencesFile &file) const
{
    keep(file, dateTakenName, useDateTaken);
    keep(file, naturalOrderName, naturalOrder);
}
