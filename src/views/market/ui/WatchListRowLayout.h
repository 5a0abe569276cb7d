#pragma once

#include "market/instruments/Instrument.h"
#include "views/theme/ui/QuoteSummary.h"

#include <QRect>
#include <QString>

// Where the parts of one watch-list row lie in its rectangle, and the texts it shows: the drag
// handle, the star, and the body (the name over the code and market tag, the quote summary at
// the right). The summary keeps its full width; a long name gives way and ends in "…".
struct WatchListRowLayout
{
    QRect row;
    QRect handle;
    QRect star;
    QRect body;
    QRect name;
    QString wholeName;
    // Cut with "…" when it does not fit.
    QString shownName;
    QRect code;
    QString codeText;
    QRect tag;
    QString tagText;
    QRect summary;
    QuoteSummary::Fields fields;

    // Every row's height, its bottom rule included.
    static int height();
    static WatchListRowLayout of(const QRect &row, const Instrument &instrument, const QString &name,
                                 const QuoteSummary::Fields &fields);

    // A row's summary as it is drawn, before the quote's texts and colour are filled in.
    static QuoteSummary::Fields summaryShape();

    static const QFont &nameFont();
    static const QFont &codeFont();
};
