#pragma once

#include <QWidget>

// The step indicator: five lamps, the first `step` of them lit.
class StepIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit StepIndicator(QWidget *parent = nullptr);

    int step() const { return m_step; }
    void setStep(int step);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_step = 0;
};
