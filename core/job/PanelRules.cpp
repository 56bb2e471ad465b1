/*
 * Pure rules behind the panel: settings go in, and enabled flags, a unit, a digit count or a
 * sample name come out. Nothing is kept between calls, so they may be called in any order. The
 * switches that panelState turns into enabled controls also decide which parts namePreview shows.
 */
#include "core/job/PanelRules.h"

#include "core/platform/NumberFormat.h"

PanelState panelState(const PanelSettings &s)
{
    PanelState p;
    p.nameFields = s.replaceBase;
    p.numberingCheck = !s.replaceBase;
    p.positionPopup = s.numbering && !s.replaceBase;
    p.numberControls = s.numbering;
    p.extensionField = s.newExtension;
    p.folderPopups = s.makeFolders;
    p.countField = s.makeFolders && (s.grouping == Grouping::FirstCharacters || s.grouping == Grouping::FixedCount);
    p.deleteControls = s.deleteEntries;
    return p;
}

QString countUnit(Grouping grouping, const QString &shown)
{
    if (grouping == Grouping::FirstCharacters)
        return QStringLiteral("文字");
    if (grouping == Grouping::FixedCount)
        return QStringLiteral("枚");
    return shown;
}

int stepDigits(int digits, DigitChange change)
{
    switch (change) {
    case DigitChange::Fewer:
        return digits > 1 ? digits - 1 : 1;
    case DigitChange::More:
        return digits < 5 ? digits + 1 : 5;
    case DigitChange::Same:
        break;
    }
    return digits;
}

QString namePreview(const PreviewInput &in)
{
    // An extension that is switched on but still empty shows "xxx", so the sample never ends in a
    // bare ".".
    const QString ext = in.newExtension && !in.extension.isEmpty() ? in.extension : QStringLiteral("xxx");
    // Tested before replaceBase, so a new base name shows only when numbering is set as well.
    if (!in.numbering)
        return QStringLiteral("ファイル名.") + ext;
    const QString num = zeroPadded(leadingNumber(in.start), in.digits);
    if (in.replaceBase)
        return in.newBase + num + in.afterNumber + QLatin1Char('.') + ext;
    if (in.position == NumberPosition::BeforeName)
        return num + QStringLiteral(" ファイル名.") + ext;
    return QStringLiteral("ファイル名 ") + num + QLatin1Char('.') + ext;
}
