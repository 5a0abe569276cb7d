#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>
#include <utility>

class TerminalButton;

// A segmented choice: one segment per choice sharing the row's width in a rounded track.
// The caller sets the selection; `selectionChanged` reports the user's choice. Every choice
// whose value equals the selection is highlighted.
class TerminalSegments : public QWidget
{
    Q_OBJECT

public:
    using Choice = std::pair<QVariant, QString>;

    TerminalSegments(const QString &title, const QList<Choice> &choices, QWidget *parent = nullptr);

    void setSelection(const QVariant &value);
    QVariant selection() const { return m_selection; }
    QList<TerminalButton *> segments() const { return m_segments; }

signals:
    void selectionChanged(const QVariant &value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void choose(const QVariant &value);
    void showSelection();

    QList<Choice> m_choices;
    QList<TerminalButton *> m_segments;
    QVariant m_selection;
};
