#pragma once

#include "core/run/RunSettings.h"

#include <QString>

// The settings of the panel that its rules and its preview read.
struct PanelSettings
{
    bool replaceBase = false; // a new base name
    bool numbering = false;
    bool newExtension = false;
    bool makeFolders = false;
    bool deleteEntries = false;
    NumberPosition position = NumberPosition::BeforeName;
    Grouping grouping = Grouping::FirstCharacters;
};

// Which controls of the panel are enabled; a label beside a control is black
// when the control is enabled and grey when not.
struct PanelState
{
    bool nameFields = false;     // the new base name and the text after the number
    bool numberingCheck = false; // with its label
    bool positionPopup = false;  // with its label
    bool numberControls = false; // the digit arrows, the start field, their labels
    bool extensionField = false; // with its "."
    bool folderPopups = false;   // grouping and order, with their labels
    bool countField = false;     // with its unit
    bool deleteControls = false; // field, text and relation, with their labels
};

// A replaced base name always gets a number, so the numbering check box is
// locked on while renaming is on, and the position of the number does not
// apply then.
PanelState panelState(const PanelSettings &s);

// The unit shown after the folder-count field: characters for grouping by
// name, sheets for a given count; the other groupings keep what was shown.
QString countUnit(Grouping grouping, const QString &shown);

// The digit count after an arrow (or none), always within 1 to 5.
enum class DigitChange { Fewer, Same, More };
int stepDigits(int digits, DigitChange change);

struct PreviewInput
{
    bool replaceBase = false;
    QString newBase;
    QString afterNumber; // the text after the number
    bool numbering = false;
    NumberPosition position = NumberPosition::BeforeName;
    int digits = 1;
    QString start; // the first number as typed, read as a number
    bool newExtension = false;
    QString extension;
};

// The sample name of the first entry: "ファイル名" stands for its base name and
// "xxx" for its extension.
QString namePreview(const PreviewInput &in);
