#pragma once

#include <QAbstractButton>

class CandleRangeState;

// A circled cross that clears the range measurement; shown only while there is a result.
class CandleRangeClearButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit CandleRangeClearButton(CandleRangeState &measurement, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    CandleRangeState &m_measurement;
};
