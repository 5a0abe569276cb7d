/*
 * Composes the texts and menu entries for related instruments from the market store's links and
 * quotes. Nothing is cached: each call reads the store afresh, so callers keep their texts current
 * by rebuilding them in the refresh passed to followLinkedTexts.
 */
#include "views/instrument/RelatedInstrumentTexts.h"

#include "stores/market/MarketStore.h"

namespace RelatedInstrumentTexts {

// A count of 3 gives "关联标的 3"; zero or less gives the bare title.
QString fullTitle(int count)
{
    const QString title = QStringLiteral("关联标的");
    return count > 0 ? title + QLatin1Char(' ') + QString::number(count) : title;
}

std::optional<QString> glassTitle(int count)
{
    if (count <= 0)
        return std::nullopt;
    return QString::number(count);
}

// The widget name, when given, replaces the instrument's code entirely.
QString accessibleName(const Instrument &instrument, const std::optional<QString> &widgetName)
{
    if (widgetName)
        return *widgetName + QStringLiteral("，行情与关联标的");
    return QStringLiteral("关联标的 ") + instrument.code();
}

QString widgetToolTip(const QString &widgetName)
{
    return widgetName + QStringLiteral(" · 点击查看详情或关联标的");
}

// With the widget form and two links the list is browse, separator, link, link, separator, manage.
// With neither it is the manage item alone, so no separator ever starts or ends the menu.
QList<MenuItem> menuItems(const MarketStore &store, const Instrument &instrument, bool widgetForm)
{
    QList<MenuItem> items;
    if (widgetForm) {
        items.append({MenuItem::Kind::browse, QStringLiteral("查看行情详情")});
        items.append({MenuItem::Kind::separator, QString()});
    }
    const QList<Instrument> links = store.related(instrument);
    for (const Instrument &linked : links) {
        const QString change = store.changeText(store.quoteOf(linked.symbol));
        // Only link items fill `target`; the others leave it at its default of nullopt.
        items.append({MenuItem::Kind::link,
                      linked.name + QStringLiteral(" · ") + linked.code() + QStringLiteral("  ") + change, linked});
    }
    if (!links.isEmpty())
        items.append({MenuItem::Kind::separator, QString()});
    items.append({MenuItem::Kind::manage, QStringLiteral("管理关联标的…")});
    return items;
}

// Links suffice by themselves; a stored origin counts only when the caller shows the return
// control.
bool stripShown(const MarketStore &store, const Instrument &instrument, bool showsReturn)
{
    return !store.related(instrument).isEmpty() || (showsReturn && store.relatedOrigin());
}

QString returnTitle(const Instrument &origin)
{
    return QStringLiteral("返回") + origin.name;
}

QString returnToolTip(const Instrument &origin)
{
    return QStringLiteral("返回关联跳转前的标的：") + origin.code();
}

QString chipToolTip(const MarketStore &store, const Instrument &linked)
{
    const auto quote = store.quoteOf(linked.symbol);
    // Without a quote the placeholder takes the time's place, while the reference label is still
    // asked for with the empty quote.
    const QString stamp = quote ? quote->stamp : QStringLiteral("等待行情");
    return QStringLiteral("查看") + linked.name + QStringLiteral(" · ") + linked.code() + QLatin1Char('\n')
           + QStringLiteral("较") + store.referenceLabel(quote) + QStringLiteral(" · 行情时间：") + stamp;
}

void followLinkedTexts(MarketStore &store, QObject *context, const std::function<void()> &refresh)
{
    // The braced list deduces a single member-pointer type, so a signal with other parameters
    // needs its own connect. Several signals in a row each call `refresh`, which should therefore
    // be cheap to repeat.
    for (const auto signal :
         {&MarketStore::instrumentsChanged, &MarketStore::browsingInstrumentsChanged,
          &MarketStore::productInstrumentsChanged, &MarketStore::quotesChanged, &MarketStore::changeBasisChanged,
          &MarketStore::changeReferencesChanged, &MarketStore::overseasCacheChanged, &MarketStore::overseasDayChanged})
        QObject::connect(&store, signal, context, refresh);
}

} // namespace RelatedInstrumentTexts
