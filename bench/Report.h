#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace bench {

// "12.3 ms" with a precision that suits the figure.
QString msText(double ms);

// "a / b ms = r×": Quillet's time beside its reference's.
QString ratioText(double quilletMs, double referenceMs);

// The reference's time as a share of the other's: "85 % (a vs b ms)".
QString throughputText(double otherMs, double referenceMs);

// One Markdown table: a figure per row, a column per folder size.
class Report
{
public:
    explicit Report(const std::vector<int> &sizes);

    // Sets the cell of `figure` (a row, added on first use, with its goal)
    // for the size at `column`.
    void set(const QString &figure, const QString &goal, size_t column, const QString &text);

    QString table() const;

private:
    struct Row
    {
        QString figure;
        QString goal;
        QStringList cells;
    };

    std::vector<int> m_sizes;
    std::vector<Row> m_rows;
};

// The machine the figures were taken on: processor, cores, memory, kernel,
// the file system of `folder` and the Qt version.
QString machineText(const QString &folder);

} // namespace bench
