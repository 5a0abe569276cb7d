/*
 * Serves the month-contract table from two sources: the list of rows it was given, and the market
 * store, which it asks for quotes each time a cell is read. No quote is kept here, so a change in
 * the store needs only a dataChanged signal, after which the view reads the cells again. A
 * different list resets the whole model. The delegate takes the upper line from the display role
 * and the lower from secondLineRole.
 */
#include "views/contracts/ui/ProductQuoteModel.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/contracts/ProductComparisonTexts.h"
#include "views/theme/LiteralText.h"

ProductQuoteModel::ProductQuoteModel(MarketStore &store, QObject *parent) : QAbstractTableModel(parent), m_store(store)
{
    // What the change, the limit-up look and the tooltip are measured against changes without new quotes too.
    for (const auto changed : {&MarketStore::quotesChanged, &MarketStore::failedSymbolsChanged,
                               &MarketStore::changeReferencesChanged, &MarketStore::changeBasisChanged,
                               &MarketStore::supplementalLimitsChanged})
        connect(&store, changed, this, &ProductQuoteModel::quotesChanged);
}

void ProductQuoteModel::setContent(const ProductQuoteRows &content)
{
    // A reset makes views drop their selection and current index, so equal content must not cause
    // one.
    if (content == m_content)
        return;
    beginResetModel();
    m_content = content;
    endResetModel();
}

void ProductQuoteModel::quotesChanged()
{
    // With no rows the last index would be row -1, hence the check. All rows are announced, since
    // a new quote of the source contract alters every spread; the name column depends on the list
    // alone and is left out.
    if (!m_content.rows.isEmpty())
        emit dataChanged(index(0, Column::price), index(int(m_content.rows.size()) - 1, Column::spread));
}

int ProductQuoteModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_content.rows.size());
}

int ProductQuoteModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Column::columns;
}

QVariant ProductQuoteModel::data(const QModelIndex &index, int role) const
{
    using namespace ProductComparisonTexts;
    if (!index.isValid() || index.row() >= m_content.rows.size())
        return {};
    const Instrument &instrument = m_content.rows[index.row()].instrument;
    switch (index.column()) {
    case Column::name:
        if (role == Qt::DisplayRole)
            return instrument.name;
        return role == secondLineRole ? instrument.code() : QVariant();
    case Column::price: {
        const auto quote = m_store.quoteOf(instrument.symbol);
        switch (role) {
        case Qt::DisplayRole: return m_store.changeText(quote);
        // An invalid value tells the delegate to leave the price out instead of drawing 0.
        case secondLineRole: return quote ? QVariant(quote->last) : QVariant();
        // A missing change is coloured like a change of 0.
        case Qt::ForegroundRole: return Palette::move(m_store.change(quote).value_or(0));
        case limitUpRole: return m_store.isLimitUp(quote);
        case Qt::ToolTipRole:
            return literalToolTip(priceToolTip(quote, m_store.failedSymbols().contains(instrument.symbol)));
        default: return {};
        }
    }
    case Column::activity: {
        const auto quote = m_store.quoteOf(instrument.symbol);
        switch (role) {
        case Qt::DisplayRole: return volume(quote);
        case secondLineRole: return interest(quote);
        case Qt::ToolTipRole: return literalToolTip(activityToolTip());
        default: return {};
        }
    }
    case Column::spread:
        if (role != Qt::DisplayRole)
            return {};
        // Without a source contract there is nothing to measure against, whatever the quotes say.
        if (!m_content.sourceSymbol)
            return QStringLiteral("—");
        // Qualified because the column enumerator `spread` in the class hides the function that
        // the using directive brings in.
        return ProductComparisonTexts::spread(m_store.quoteOf(instrument.symbol),
                                              m_store.quoteOf(*m_content.sourceSymbol));
    default:
        return {};
    }
}

QVariant ProductQuoteModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Indexed by section, so the titles must stand in the order of Column.
    static const QStringList titles{QStringLiteral("自选"),         QStringLiteral("名称 / 代码"),
                                    QStringLiteral("涨跌幅 / 现价"), QStringLiteral("成交 / 持仓"),
                                    QStringLiteral("基准价差"),     QStringLiteral("分组")};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= titles.size())
        return {};
    return titles[section];
}
