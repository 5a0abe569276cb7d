#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class MarketStore;

// The last price (72 wide) and the change (64 wide) of one symbol, both right-aligned on one
// line. It alone of its row follows the store's quotes, so a quote refresh repaints only it.
class MainContractQuote : public QWidget
{
    Q_OBJECT

public:
    // `store` must outlive the view.
    MainContractQuote(MarketStore &store, const QString &symbol, QWidget *parent = nullptr);

    const QString &priceText() const { return m_price; }
    const QString &changeText() const { return m_change; }
    const QColor &changeColour() const { return m_colour; }
    bool limitUp() const { return m_limitUp; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    MarketStore &m_store;
    const QString m_symbol;
    QString m_price;
    QString m_change;
    QColor m_colour;
    bool m_limitUp = false;
};
