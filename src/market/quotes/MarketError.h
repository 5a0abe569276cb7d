#pragma once

#include <QString>
#include <exception>

// The failure shown to the user: one Chinese message.
class MarketError : public std::exception
{
public:
    explicit MarketError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
