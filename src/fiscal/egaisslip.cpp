/*
 * Composes the EGAIS slip as plain text lines from the check and the cash desk options, leaving
 * both unchanged; empty strings in the list are blank lines.
 */
#include "fiscal/egaisslip.h"

#include "catalog/check.h"
#include "core/settings/options.h"

QStringList EgaisSlipLines(const TCheck &aCheck, const QString &FRSerialNumber, bool noQR)
{
    if (!aCheck.SendedEGAIS || aCheck.url.isEmpty())
        return {};
    QStringList lines;
    lines << Options->KassaName() << QString();
    QString inn = QStringLiteral("ИНН: ") + Options->KassaINN();
    if (!Options->KassaKPP().isEmpty())
        inn += QStringLiteral(" КПП: ") + Options->KassaKPP();
    lines << inn;
    lines << QStringLiteral("КАССА: ") + FRSerialNumber + QStringLiteral(" СМЕНА: ") + QString::number(aCheck.Smena);
    lines << QStringLiteral("ЧЕК: ") + QString::number(aCheck.DocNumber) + QStringLiteral(" ДАТА: ")
                 + aCheck.DocDate.toString(QStringLiteral("dd.MM.yy HH:mm"));
    lines << QString();
    // noQR drops only the coded line; the address itself still follows as text, with the signature
    // after it.
    if (!noQR)
        lines << QStringLiteral("<QR=") + aCheck.url;
    lines << aCheck.url << QString() << aCheck.sign << QString();
    return lines;
}
