/*
 * Turns an inventory into CSV bytes: a header line, then a line per row, with failing rows logged
 * and left out.
 */
#include "backoffice/inventcsvwriter.h"

#include "backoffice/csvtext.h"
#include "backoffice/invent.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/utils.h"

#include <exception>

QString TInventCSVWriter::ProductCode(const TProduct &p)
{
    if (p.ExchangeCod.isEmpty())
        return p.ExtCod;
    // Codes are padded as text: 42 goes out as 00042 for this partner, as 42 for others.
    if (Options->PartnerCod() == QStringLiteral("ТЕЛМА"))
        return PadLeft(p.ExchangeCod, 5, QStringLiteral("0"));
    return p.ExchangeCod;
}

QByteArray TInventCSVWriter::Build(const TInvent &Invent)
{
    TCsvText csv;
    csv.AddLine({"N", "ProductCod", "ProductName", "Quantity", "Price"});
    int n = 0;
    for (size_t i = 0; i < Invent.Rows.size(); ++i) {
        try {
            const TInventRow &r = *Invent.Rows[i];
            csv.AddLine({QString::number(n + 1), ProductCode(r.Product), r.Product.Name(),
                         TCsvText::UpToDecimals(r.RealQuantity, 3), TCsvText::UpToDecimals(r.Product.Price.toDouble(), 2)});
            // Counted only after the line is added: if the second of three rows throws, the file
            // numbers 1, 2 and the log names row 2.
            ++n;
        } catch (const std::exception &e) {
            Log().Error(QStringLiteral("Строка %1 инвентаризации пропущена: %2").arg(i + 1).arg(QString::fromUtf8(e.what())),
                        QStringLiteral("ExportInventCSV"));
        }
    }
    return csv.Bytes();
}
