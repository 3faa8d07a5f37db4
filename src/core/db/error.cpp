#include "core/db/error.h"

namespace db {

namespace {

std::string compose(const QString &message, const QString &sql, int batchRow)
{
    QString text = message;
    if (batchRow >= 0)
        text += QStringLiteral(" (строка пакета %1)").arg(batchRow + 1);
    if (!sql.isEmpty())
        text += QStringLiteral("\nSQL: ") + sql;
    return text.toStdString();
}

} // namespace

Error::Error(const QString &message, const QString &sql, const QString &code, int batchRow)
    : std::runtime_error(compose(message, sql, batchRow)),
      m_message(message), m_sql(sql), m_code(code), m_batchRow(batchRow)
{
}

} // namespace db

QString db::readOnlyMessage()
{
    return QStringLiteral("Изменение данных запрещено: база данных открыта только для чтения");
}
