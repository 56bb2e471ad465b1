#pragma once

#include "core/run/RunSettings.h"

#include <QString>

// The settings of the panel that its rules and its preview read.
struct PanelSettings
{
    bool replaceBase = false;   // MenuCheck[0]
    bool numbering = false;     // MenuCheck[1]
    bool newExtension = false;  // MenuCheck[2]
    bool makeFolders = false;   // MenuCheck[3]
    bool deleteEntries = false; // MenuCheck[4]
    NumberPosition position = NumberPosition::BeforeName;
    Grouping grouping = Grouping::FirstCharacters;
};

// Which controls of the panel are enabled; a label beside a control is black
// when the control is enabled and grey when not.
struct PanelState
{
    bool nameFields = false;     // NameField[0], NameField[1]
    bool numberingCheck = false; // MenuCheck[1]; cText[0] is black when it is enabled
    bool positionPopup = false;  // MenuPopup[0], cText[1]
    bool numberControls = false; // KetaArrows, NameField[2], cText[2] to cText[5]
    bool extensionField = false; // NameField[3], cText[6]
    bool folderPopups = false;   // MenuPopup[1], MenuPopup[2], cText[7], cText[9]
    bool countField = false;     // NameField[4], cText[8]
    bool deleteControls = false; // MenuPopup[3], NameField[5], MenuPopup[4], cText[10], cText[11]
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
    QString newBase;     // NameField[0]
    QString afterNumber; // NameField[1]
    bool numbering = false;
    NumberPosition position = NumberPosition::BeforeName;
    int digits = 1;
    QString start; // NameField[2], read as a number
    bool newExtension = false;
    QString extension; // NameField[3]
};

// The sample name of the first entry: "ファイル名" stands for its base name and
// "xxx" for its extension.
QString namePreview(const PreviewInput &in);
