#pragma once

#include "sources/gate/OrvelConnectionIssue.h"

#include <QString>
#include <exception>

// A failed quote-service request: what to tell the user, how many seconds the
// address stays refused, and the class of the failure.
class OrvelRequestFailure : public std::exception
{
public:
    OrvelRequestFailure(QString text, double seconds, OrvelConnectionIssue kind)
        : message(std::move(text)), retryAfter(seconds), issue(kind), m_utf8(message.toUtf8())
    {
    }

    const char *what() const noexcept override { return m_utf8.constData(); }

    QString message;
    double retryAfter;
    OrvelConnectionIssue issue;

private:
    QByteArray m_utf8;
};
