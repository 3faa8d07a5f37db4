/*
 * Turns an EGAIS inventory into CSV bytes, with one pass over its rows for the quantities and a
 * second for their marks. A row that raises in the first pass is logged and left out.
 */
#include "backoffice/egaisinventcsvwriter.h"

#include "backoffice/csvtext.h"
#include "core/log.h"
#include "egais/egaisdocs.h"

#include <exception>

QByteArray TEGAISInventCSVWriter::Build(const TEGAISInvent &Invent)
{
    TCsvText csv;
    csv.AddLine({"N", "ProductCod", "Quantity"});
    int n = 0;
    for (size_t i = 0; i < Invent.Rows.size(); ++i) {
        try {
            const TEGAISRow &r = *Invent.Rows[i];
            csv.AddLine({QString::number(n + 1), r.Product.AlcCod, QString::number(r.RealQuantity, 'f', 4)});
            // Grows only after the line is added: when row 2 of 3 fails, the other two are
            // numbered 1 and 2.
            ++n;
        } catch (const std::exception &e) {
            Log().Error(QStringLiteral("Строка %1 инвентаризации пропущена: %2").arg(i + 1).arg(QString::fromUtf8(e.what())),
                        QStringLiteral("ExportInventCSV"));
        }
    }
    csv.AddEmptyLine();
    csv.AddLine({"N", "Mark"});
    int m = 0;
    for (const auto &r : Invent.Rows)
        for (const TEGAISMark *mark : r->Marks())
            csv.AddLine({QString::number(++m), mark->Mark});
    return csv.Bytes();
}
