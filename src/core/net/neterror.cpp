/*
 * Builds the transport error, keeping the QString beside a UTF-8 what() and, when told, the sent
 * state.
 */
#include "core/net/neterror.h"

TNetError::TNetError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

TNetError::TNetError(const QString &message, bool RequestSent)
    : std::runtime_error(message.toStdString()), m_message(message), m_known(true), m_sent(RequestSent)
{
}
