#pragma once

#include "core/job/SourceRow.h"

#include <QGroupBox>

class QComboBox;
class QLabel;

// Under the two lists: how the source list shows its entries and in what
// order, and the path of the folder taken in.
class DisplayBar : public QGroupBox
{
    Q_OBJECT
public:
    // Lays itself out over its place in the window's content area `root`.
    explicit DisplayBar(QWidget *root);

    // The path after "フォルダパス：".
    void setFolderPath(const QString &path);
    // A listing with rows: the pop-ups can be used and the labels are
    // black; without rows they are disabled and grey.
    void setListed(bool hasRows);
    // Back to the empty job: the first choices, disabled, and no path.
    void reset();

    // The source list's column shown beside the name: 0 none, 1 extension,
    // 2 size, 3 date.
    int displayMode() const;
    // What the source list is sorted by, and the direction.
    SortKey sortKey() const;
    bool descending() const;

    // The controls Tab visits, in reading order.
    QList<QWidget *> tabStops() const;

signals:
    void displayModeChanged();
    void sortChanged();

private:
    QLabel *m_displayLabel;
    QComboBox *m_displayPopup;
    QLabel *m_sortLabel;
    QComboBox *m_sortColumnPopup;
    QComboBox *m_sortOrderPopup;
    QLabel *m_folderPath;
};
