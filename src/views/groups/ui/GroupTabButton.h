#pragma once

#include "stores/market/WatchlistGroup.h"
#include "views/theme/ui/TerminalButton.h"

class QLabel;

// One tab of the group switcher: the group's name and symbol count, 32 high; the selected
// tab is tinted and underlined in the accent.
class GroupTabButton final : public TerminalButton
{
    Q_OBJECT

public:
    // `stretches`: fills its grid cell instead of keeping its own width.
    GroupTabButton(const WatchlistGroup &group, bool stretches, QWidget *parent = nullptr);

    const QString &id() const { return m_id; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);

    QLabel *nameLabel() const { return m_name; }
    QLabel *countLabel() const { return m_count; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_id;
    QLabel *m_name;
    QLabel *m_count;
    bool m_selected = false;
};
