#pragma once

#include "views/charts/TextRun.h"

#include <QList>
#include <QWidget>

// Lines of coloured runs in the chart's small monospaced font, top-left, clipped to the widget.
class TextLinesView : public QWidget
{
    Q_OBJECT

public:
    explicit TextLinesView(QWidget *parent = nullptr);

    // `runGap` between the runs of a line, `lineGap` between lines.
    void setLines(const QList<TextLine> &lines, int runGap, int lineGap);
    const QList<TextLine> &lines() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<TextLine> m_lines;
    int m_runGap = 0;
    int m_lineGap = 0;
};
