#include "core/net/neterror.h"

TNetError::TNetError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}
