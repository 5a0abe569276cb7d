#pragma once

#include <QString>
#include <QTextDocument>
#include <QWidget>

// A widget's tooltip as the reader sees it: rich text reduced to its plain words.
inline QString shownToolTip(const QWidget &widget)
{
    QTextDocument document;
    document.setHtml(widget.toolTip());
    return document.toPlainText();
}
