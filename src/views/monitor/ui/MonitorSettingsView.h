#pragma once

#include <QList>
#include <QWidget>

class MarketStore;
class QLabel;
class QLineEdit;
class TerminalActionButton;

// The content of the window "monitor-settings": the monitor's default candle count for each
// "最多 N 列" layout. Shows the stored counts; "保存" (Return) stores all four and closes the
// window, "取消" (Esc) closes it without saving. The window makes a new one at each opening.
class MonitorSettingsView final : public QWidget
{
    Q_OBJECT

public:
    explicit MonitorSettingsView(MarketStore &store, QWidget *parent = nullptr);

    // Element 0: one column.
    QList<QLineEdit *> fields() const { return m_fields; }
    QLabel *invalidNotice() const { return m_invalid; }
    TerminalActionButton *resetButton() const { return m_reset; }
    TerminalActionButton *cancelButton() const { return m_cancel; }
    TerminalActionButton *saveButton() const { return m_save; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setTexts(const QStringList &texts);
    QStringList texts() const;
    void follow();
    void save();
    void closeWindow();

    MarketStore &m_store;
    QList<QLineEdit *> m_fields;
    QLabel *m_invalid;
    TerminalActionButton *m_reset;
    TerminalActionButton *m_cancel;
    TerminalActionButton *m_save;
};
