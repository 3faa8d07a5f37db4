#include "core/net/neterror.h"

TNetError::TNetError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

bool TNetError::BeforeSend() const
{
    static const char *const before[] = {"Не удалось найти сервер", "Не удалось подключиться к серверу",
                                         "Сертификат сервера", "Не удалось установить защищённое соединение",
                                         "Не удалось создать сетевое соединение", "Сервер перенаправил"};
    for (const char *text : before)
        if (m_message.startsWith(QString::fromUtf8(text)))
            return true;
    return false;
}
