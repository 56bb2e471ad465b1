#pragma once

// Qt's own texts (the folder chooser, the buttons of message boxes, the
// context menu of text fields) in Japanese like the rest of the interface,
// whatever the system locale. Call once the application exists; false when
// Qt's Japanese translation is not installed, and Qt's texts stay English.
bool installQtJapanese();
