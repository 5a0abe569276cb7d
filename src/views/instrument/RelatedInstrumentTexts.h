#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/Quote.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class MarketStore;
class QObject;

// What the related-instrument button and strip say: titles, menu items, tooltips.
namespace RelatedInstrumentTexts {

inline const QString controlToolTip = QStringLiteral("关联标的：快速跳转或管理本机保存的关联关系");

// "关联标的", with a space and the count when there are links.
QString fullTitle(int count);
// The count on the glass label; none without links.
std::optional<QString> glassTitle(int count);
// The widget form names the instrument; the other forms name the feature and the code.
QString accessibleName(const Instrument &instrument, const std::optional<QString> &widgetName);
QString widgetToolTip(const QString &widgetName);

// One entry of the compact form's menu, in order.
struct MenuItem
{
    enum class Kind { browse, link, separator, manage };
    Kind kind;
    QString title;
    // The linked instrument of a `link` item.
    std::optional<Instrument> target = std::nullopt;

    bool operator==(const MenuItem &) const = default;
};
// The widget form first offers the instrument itself; then one item per link
// (name · code, two spaces, its change), a separator after any link, and the editor.
QList<MenuItem> menuItems(const MarketStore &store, const Instrument &instrument, bool widgetForm);

// Whether the strip shows at all: with links, or with a way back to offer.
bool stripShown(const MarketStore &store, const Instrument &instrument, bool showsReturn);
QString returnTitle(const Instrument &origin);
QString returnToolTip(const Instrument &origin);
// Two lines: what the chip opens, then the change basis and the quote time.
QString chipToolTip(const MarketStore &store, const Instrument &linked);

// Calls `refresh` on every store change that can alter a linked instrument's texts without
// changing the links: its name (the lists it is resolved among), its quote, and what its change
// is measured against (basis, session references, the overseas 15:00 references and their day).
// Ends with `context`.
void followLinkedTexts(MarketStore &store, QObject *context, const std::function<void()> &refresh);

} // namespace RelatedInstrumentTexts
