#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// A widget with no accessible description of its own is described by its tooltip, which screen
// readers read markup and all: `literalToolTip` makes rich text of every outside name. Installed
// on the application, this gives every widget whose tooltip changes the tooltip's plain text
// as its description, unless a description was set on purpose.
class PlainToolTipDescriptions : public QObject
{
public:
    explicit PlainToolTipDescriptions(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What a widget was last described by: its tooltip, and the description that gave, told
    // apart from one set on purpose.
    struct Described
    {
        QString toolTip;
        QString description;
    };

    // Tooltips are set again and again with the same text (at every quote refresh).
    QHash<const QObject *, Described> m_described;
};
