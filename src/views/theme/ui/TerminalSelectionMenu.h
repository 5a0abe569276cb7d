#pragma once

#include <QAbstractButton>
#include <QList>
#include <QVariant>
#include <utility>

class QMenu;

// A drop-down choice. The closed control shows the caller's `value` text (whatever the
// selection); pressing it opens a dark menu of the options with the selected one checked.
// The caller sets the selection; `selectionChanged` reports the user's choice.
class TerminalSelectionMenu : public QAbstractButton
{
    Q_OBJECT

public:
    using Option = std::pair<QVariant, QString>;

    TerminalSelectionMenu(const QString &title, const QList<Option> &options, QWidget *parent = nullptr);

    void setValueText(const QString &value);
    void setSelection(const QVariant &value);
    QVariant selection() const { return m_selection; }
    QMenu *menu() const { return m_menu; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void selectionChanged(const QVariant &value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openMenu();

    QList<Option> m_options;
    QString m_value;
    QVariant m_selection;
    QMenu *m_menu;
};
