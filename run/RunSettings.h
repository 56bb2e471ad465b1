#pragma once

#include <QString>

// What a run does, as the settings panel says. The panel is locked while a
// run works, so one reading at the start holds for the whole run.
struct RunSettings
{
    // Renaming.
    bool replaceBase = false;
    QString newBase;
    QString afterNumber;
    bool numbering = false;
    int position = 0; // 0 number before the base name, 1 after it
    QString start;    // read as a number
    QString digits;   // the digit count shown, "1" to "5"
    bool newExtensionOn = false; // the extension field is enabled
    QString newExtension;

    // Sorting into folders.
    bool makeFolders = false;
    int grouping = 0;   // 0 first N characters, 1 extension, 2 date, 3 N per folder
    QString countText;  // N, read as a number
    int order = 0;      // 0 rename then move, 1 rename per folder

    // Deleting.
    bool deleteOn = false;
    int deleteField = 0;    // 0 base name, 1 extension, 2 creation date
    QString deleteText;
    int deleteRelation = 0; // 0 equals, 1 differs, 2 contains, 3 does not contain
};
