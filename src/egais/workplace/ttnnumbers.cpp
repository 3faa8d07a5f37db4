/*
 * Splits typed waybill numbers and completes their prefix, keeping their order and any duplicates.
 */
#include "egais/workplace/ttnnumbers.h"

#include <QRegularExpression>

QStringList SplitTTNNumbers(const QString &Text)
{
    QStringList numbers;
    static const QRegularExpression separators(QStringLiteral("[,\r\n]"));
    for (const QString &part : Text.split(separators)) {
        const QString number = part.trimmed();
        // CR LF splits twice and leaves an empty part between. "12, ttn-34" gives "TTN-12" and
        // "ttn-34".
        if (number.isEmpty())
            continue;
        numbers << (number.startsWith(QStringLiteral("TTN-"), Qt::CaseInsensitive) ? number
                                                                                   : QStringLiteral("TTN-") + number);
    }
    return numbers;
}
