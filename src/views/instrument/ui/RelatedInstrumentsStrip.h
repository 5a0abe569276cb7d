#pragma once

#include "market/instruments/Instrument.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class MarketStore;
class QHBoxLayout;
class QLabel;
class TerminalButton;

// One row of chips, one per related instrument with its live change, and a way back to the
// instrument the user jumped from. Absent, taking no space, with neither.
class RelatedInstrumentsStrip : public QWidget
{
    Q_OBJECT

public:
    // `opensMainWindow`: a chip also brings up the main window. `showsReturn`: the strip
    // offers the way back to the store's related origin.
    RelatedInstrumentsStrip(MarketStore &store, const Instrument &instrument, bool opensMainWindow = false,
                            bool showsReturn = true, std::function<void(const QString &id)> openWindow = {},
                            QWidget *parent = nullptr);

    struct Chip
    {
        Instrument linked;
        TerminalButton *button;
        QLabel *name;
        QLabel *change;
    };
    const QList<Chip> &chips() const { return m_chips; }
    // The return button; none while there is no way back.
    TerminalButton *returnButton() const { return m_return; }
    // The "关联" caption; none without links.
    QLabel *caption() const { return m_caption; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    // Names, changes and tooltips of the chips in place: a click may span a change.
    void showTexts();

    MarketStore &m_store;
    const Instrument m_instrument;
    const bool m_opensMainWindow;
    const bool m_showsReturn;
    std::function<void(const QString &)> m_openWindow;
    QWidget *m_content = nullptr;
    QHBoxLayout *m_row;
    QList<Chip> m_chips;
    TerminalButton *m_return = nullptr;
    QLabel *m_caption = nullptr;
};
