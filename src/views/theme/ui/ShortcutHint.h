#pragma once

#include <QWidget>

// A key cap: the caller's key text ("Esc", "Ctrl+K") in a small muted box that never
// truncates or wraps: its text's width + 8 by one 9 px line + 4.
class ShortcutHint : public QWidget
{
    Q_OBJECT

public:
    explicit ShortcutHint(const QString &keys, QWidget *parent = nullptr);

    void setKeys(const QString &keys);
    QString keys() const { return m_keys; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_keys;
};
