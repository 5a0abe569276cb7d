#pragma once

#include "AwaitReply.h"
#include "QuoteBuilders.h"
#include "platform/Continuation.h"
#include "stores/market/MarketStore.h"

#include <QSet>
#include <exception>
#include <memory>

// The quote loader as a fake: each call is recorded and answered at once with a quote for
// every symbol but the missing ones (price 100, previous 95), or with `failure`; while `holding`, the test answers.
class FakeQuoteLoader
{
public:
    using Table = MarketStore::QuoteTable;

    struct Call
    {
        QStringList symbols;
        std::shared_ptr<Continuation<Table>> reply = Continuation<Table>::make();
    };

    MarketStore::QuoteLoader loader()
    {
        return [this](QStringList symbols, CancelToken token) {
            calls.append({symbols});
            const auto reply = calls.last().reply;
            if (!holding) {
                if (failure)
                    reply->fail(failure);
                else
                    reply->resume(answer(symbols));
            }
            return awaitReply(reply, std::move(token));
        };
    }

    Table answer(const QStringList &symbols) const
    {
        Table table;
        for (const QString &symbol : symbols)
            if (!missing.contains(symbol)) {
                Quote quote = quoteAt(symbol, QStringLiteral("2024-05-08 10:00:00"), 100);
                if (limitQuotes) {
                    quote.previous = 95;
                    quote.limitQuoteID = symbol.mid(3);
                }
                table.insert(symbol, quote);
            }
        return table;
    }

    QList<Call> calls;
    QSet<QString> missing;
    std::exception_ptr failure;
    bool holding = false;
    // Quotes that ask for a limit snapshot.
    bool limitQuotes = false;
};
