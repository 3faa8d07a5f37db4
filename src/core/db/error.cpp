/*
 * Builds the text of database errors and logs the failing SQL at the moment the error is made, so
 * it is logged even if a caller swallows the exception.
 */
#include "core/db/error.h"

#include "core/log.h"

namespace db {

namespace {

QString reason(const QString &message, int batchRow)
{
    QString text = message;
    // Rows count from 0 in code and from 1 for people: batchRow 0 reads as row 1.
    if (batchRow >= 0)
        text += QStringLiteral(" (строка пакета %1)").arg(batchRow + 1);
    return text;
}

} // namespace

Error::Error(const QString &message, const QString &sql, const QString &code, int batchRow)
    : std::runtime_error(reason(message, batchRow).toStdString()),
      m_message(message), m_sql(sql), m_code(code), m_batchRow(batchRow)
{
    // The text reaches screens; the statement is for whoever reads the log.
    if (!sql.isEmpty())
        Log().Debug(text() + QStringLiteral("\nSQL: ") + sql, QStringLiteral("SQL"));
}

} // namespace db

QString db::readOnlyMessage()
{
    return QStringLiteral("Изменение данных запрещено: база данных открыта только для чтения");
}
