// Host/core/Exception.h
#pragma once
#include "Host/core/HostExport.h"
#include <QByteArray>
#include <QString>
#include <exception>

// The base of every error the engine and the component set raise. It carries one user-facing message;
// callers that print turn it into "ERROR: " text, callers at design time show it.
class VANDREL_HOST_EXPORT Exception : public std::exception
{
public:
    // An error that says message.
    explicit Exception(const QString &message);

    // The message for the user.
    const QString &Message() const noexcept { return FMessage; }
    // The message as UTF-8.
    const char *what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};
