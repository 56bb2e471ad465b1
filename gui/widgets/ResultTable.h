#pragma once

#include "gui/widgets/FlatList.h"

class ResultTableModel;

// The result list while a run goes on: the run's result table, each name
// set in as far as a top-level row of the folder's tree, with striped rows
// and type-to-select.
class ResultTable : public FlatList
{
    Q_OBJECT
public:
    explicit ResultTable(QWidget *parent);

    ResultTableModel *rows() const { return m_rows; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ResultTableModel *m_rows;
};
