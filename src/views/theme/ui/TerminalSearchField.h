#pragma once

#include <QWidget>

class QLineEdit;
class SymbolView;
class TerminalButton;

// The search field: magnifier, text, and a clear button while there is text; the underline
// turns accent while the field has focus. The caller sets the text; `textEdited` reports
// the user's changes, clearing included.
class TerminalSearchField : public QWidget
{
    Q_OBJECT

public:
    explicit TerminalSearchField(const QString &prompt, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    QLineEdit *input() const { return m_input; }
    TerminalButton *clearButton() const { return m_clear; }

signals:
    void textEdited(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showState();

    SymbolView *m_magnifier;
    QLineEdit *m_input;
    TerminalButton *m_clear;
};
