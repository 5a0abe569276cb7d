#pragma once

#include <QPointer>
#include <QWidget>

class MarketStore;
class QLabel;
class TerminalButton;

// The button that fixes the ticker's instrument: it shows the current choice and opens a list
// of "跟随当前品种" and the available instruments below itself (above it where the screen ends).
// Choosing ends the rotation.
class MenuBarSymbolPicker final : public QWidget
{
    Q_OBJECT

public:
    // `store` must outlive the picker.
    explicit MenuBarSymbolPicker(MarketStore &store, QWidget *parent = nullptr);

    TerminalButton *button() const { return m_button; }
    QLabel *title() const { return m_title; }
    // The open list; none while closed.
    QWidget *choices() const { return m_choices; }

private:
    void refresh();
    void toggleChoices();
    void choose(const QString &symbol);

    MarketStore &m_store;
    TerminalButton *m_button;
    QLabel *m_title;
    QPointer<QWidget> m_choices;
};
