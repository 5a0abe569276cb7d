#pragma once

#include "market/quotes/Quote.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

// The quote list of the primary quote service: live quotes of any market for a list
// of symbols in one request, with the supplemental index merged in from its own feed.
namespace Orvel {

// Quotes keyed by symbol; symbols whose lines fail their market's rules are missing.
// QuotelessAnswer when the service answers without a quote for any symbol of the list.
QCoro::Task<QHash<QString, Quote>> quotes(QStringList symbols, CancelToken token);

// The answer text as quotes keyed by symbol; never fails, empty when nothing parses.
QHash<QString, Quote> parseQuotes(const QString &text);

// "/list=" with the symbols and then their info symbols, joined with ","; a symbol
// that is not address-safe is left out.
QString quoteListPath(const QStringList &symbols);

} // namespace Orvel
