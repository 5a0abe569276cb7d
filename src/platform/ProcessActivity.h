#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Work the process declares as ongoing, so that it is not throttled while the user
// relies on it. The desktops this runs on offer no such declaration, so the layer
// only hands out tokens and takes them back; it keeps the pairing visible.
class ProcessActivity
{
public:
    using Token = quint64;

    // The process-wide instance.
    static ProcessActivity &shared();

    Token begin(const QString &reason);
    // An unknown or already ended token is ignored.
    void end(Token token);

    // The reasons of the activities still running, in the order they began.
    QStringList running() const;

private:
    Token m_next = 1;
    QHash<Token, QString> m_running;
};
