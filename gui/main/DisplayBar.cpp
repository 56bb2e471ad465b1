/*
 * Builds the group box with its labels and three pop-ups, and reports the choices made in them as
 * plain values. The pop-ups' entry order carries the meaning: displayMode(), sortKey() and
 * descending() all work from the current index. Changes go out as displayModeChanged or
 * sortChanged without a value, so a receiver asks the bar for the new state. The bar starts out
 * grey and without a path, setListed() switches it with the listing, and reset() brings the
 * starting state back.
 */
#include "gui/main/DisplayBar.h"

#include "gui/widgets/Controls.h"
#include "gui/widgets/Look.h"

#include <QComboBox>
#include <QLabel>

using namespace controls;

namespace {

// Where the bar lies in the window's content area.
const QRect barArea(20, 582, 708, 75);

} // namespace

DisplayBar::DisplayBar(QWidget *root) : QGroupBox(root)
{
    setObjectName(QStringLiteral("displayBar"));
    setGeometry(barArea);
    setFont(look::font(10));
    // The rectangles here are in the coordinates of `root`, not of the bar: (27, 599) lies 7 to
    // the right of and 17 below the corner of barArea at (20, 582).
    m_displayLabel = look::label(this, root, QRect(27, 599, 90, 16), QStringLiteral("表示："), 12, true, Qt::AlignRight, look::grey);
    m_displayLabel->setObjectName(QStringLiteral("displayLabel"));
    // The order fixes what displayMode() returns: 0 for the name alone, then 1, 2 and 3 for
    // extension, size and date.
    m_displayPopup = popup(this, root, QRect(120, 597, 250, 20),
                           {QStringLiteral("ファイル名"), QStringLiteral("ファイル名+拡張子"),
                            QStringLiteral("ファイル名+ファイルサイズ"), QStringLiteral("ファイル名+作成日")},
                           false);
    m_displayPopup->setObjectName(QStringLiteral("displayPopup"));
    m_sortLabel = look::label(this, root, QRect(369, 599, 63, 16), QStringLiteral("ソート："), 12, true, Qt::AlignRight, look::grey);
    m_sortLabel->setObjectName(QStringLiteral("sortLabel"));
    // These entries must stay in the order of SortKey, since sortKey() casts the index; an entry
    // put in between would shift every key after it.
    m_sortColumnPopup = popup(this, root, QRect(432, 597, 140, 20),
                              {QStringLiteral("ファイル名"), QStringLiteral("拡張子"), QStringLiteral("ファイルサイズ"),
                               QStringLiteral("作成日")},
                              false);
    m_sortColumnPopup->setObjectName(QStringLiteral("sortColumnPopup"));
    m_sortOrderPopup = popup(this, root, QRect(577, 597, 140, 20), {QStringLiteral("昇順"), QStringLiteral("降順")}, false);
    m_sortOrderPopup->setObjectName(QStringLiteral("sortOrderPopup"));
    m_folderPath = look::label(this, root, QRect(33, 628, 682, 16), QStringLiteral("フォルダパス：-"), 12, true, Qt::AlignLeft, look::grey);
    m_folderPath->setObjectName(QStringLiteral("folderPathLabel"));

    m_displayPopup->setAccessibleName(QStringLiteral("一覧に表示する項目"));
    m_sortColumnPopup->setAccessibleName(QStringLiteral("ソートする項目"));
    m_sortOrderPopup->setAccessibleName(QStringLiteral("ソートの順序"));
    m_displayLabel->setBuddy(m_displayPopup);
    m_sortLabel->setBuddy(m_sortColumnPopup);

    // Connected once the pop-ups have their entries, so that filling them announces no change.
    connect(m_displayPopup, &QComboBox::currentIndexChanged, this, &DisplayBar::displayModeChanged);
    connect(m_sortColumnPopup, &QComboBox::currentIndexChanged, this, &DisplayBar::sortChanged);
    connect(m_sortOrderPopup, &QComboBox::currentIndexChanged, this, &DisplayBar::sortChanged);
}

void DisplayBar::setFolderPath(const QString &path)
{
    m_folderPath->setText(QStringLiteral("フォルダパス：") + path);
}

// Changes only colours and whether the pop-ups can be used; the choices and the path stay as they
// are.
void DisplayBar::setListed(bool hasRows)
{
    for (QLabel *label : {m_displayLabel, m_sortLabel, m_folderPath})
        look::setTextColour(label, hasRows ? look::black : look::grey);
    for (QComboBox *popup : {m_displayPopup, m_sortColumnPopup, m_sortOrderPopup})
        popup->setEnabled(hasRows);
}

void DisplayBar::reset()
{
    for (QComboBox *popup : {m_displayPopup, m_sortColumnPopup, m_sortOrderPopup}) {
        popup->setEnabled(false);
        // Being disabled does not silence a pop-up: going back from another index still emits.
        // With the sort column at 2 and the order at 1, sortChanged goes out twice; a pop-up
        // already at 0 emits nothing.
        popup->setCurrentIndex(0);
    }
    for (QLabel *label : {m_displayLabel, m_sortLabel, m_folderPath})
        look::setTextColour(label, look::grey);
    setFolderPath(QStringLiteral("-"));
}

int DisplayBar::displayMode() const
{
    return m_displayPopup->currentIndex();
}

SortKey DisplayBar::sortKey() const
{
    // The popup lists the keys in their order.
    return static_cast<SortKey>(m_sortColumnPopup->currentIndex());
}

bool DisplayBar::descending() const
{
    // Index 1 is 降順, the second entry of the order pop-up.
    return m_sortOrderPopup->currentIndex() == 1;
}

QList<QWidget *> DisplayBar::tabStops() const
{
    return {m_displayPopup, m_sortColumnPopup, m_sortOrderPopup};
}
