#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

// A piece of one line of chart text in one colour; the chart lays the runs out.
struct TextRun
{
    QString text;
    // Absent: the default text colour.
    std::optional<QColor> colour;

    bool operator==(const TextRun &) const = default;
};

using TextLine = QList<TextRun>;
