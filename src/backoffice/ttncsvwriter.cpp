/*
 * Writes a waybill as text lines: each row gives one line per mark, or a single line when it has
 * none. Both cases go through the line lambda, which repeats the waybill's own fields on each
 * line.
 */
#include "backoffice/ttncsvwriter.h"

#include "backoffice/csvtext.h"
#include "backoffice/restdocrow.h"
#include "egais/egaisdocs.h"

QByteArray TTTNCSVWriter::Build(const TEGAISTTN &aTTN, const std::function<QString(const QString &)> &Sku)
{
    TCsvText csv;
    csv.AddLine(QStringLiteral("N;DocNumber;Date;Time;FSRAR_ID (поставщика);FSRAR_ID (получателя);TTNRegId;RowNum;SKU;"
                               "AlcCod;Form1;Form2;AM;Price;Quantity;RealQuantity;Summa")
                    .split(u';'));
    // A waybill without a consignee id falls back to its own FSRARID.
    const QString consignee = aTTN.Consignee.ClientRegId.isEmpty() ? aTTN.FSRARID : aTTN.Consignee.ClientRegId;
    int n = 0;
    int rowNum = 0;
    for (const auto &row : aTTN.Rows) {
        const TEGAISRow &r = *row;
        ++rowNum;
        const QString sku = Sku ? Sku(r.Product.AlcCod) : QString();
        auto line = [&](const QString &am, double quantity, double realQuantity, Currency summa) {
            csv.AddLine({QString::number(++n), aTTN.DocNum, aTTN.DocDate.toString(QStringLiteral("dd.MM.yyyy")),
                         aTTN.DocDate.toString(QStringLiteral("HH:mm:ss")), aTTN.Shipper.ClientRegId, consignee, aTTN.RegID,
                         QString::number(rowNum), sku, r.Product.AlcCod, r.ARegID, r.BRegID, am, r.Price.toString(2),
                         QString::number(quantity, 'f', 4), QString::number(realQuantity, 'f', 4), summa.toString(2)});
        };
        if (!r.Marks().empty()) {
            // Each mark stands for one piece, so both quantities are 1 and the sum is the price.
            for (const TEGAISMark *m : r.Marks())
                line(m->Mark, 1, 1, r.Price);
        } else {
            // A RealQuantity above -1 counts as entered, 0 included, but only for DocType 0. With
            // Quantity 10 and RealQuantity 8 the sum is taken on 8; with -1 it is taken on 10.
            const double received = aTTN.DocType == 0 && r.RealQuantity > -1 ? r.RealQuantity : r.Quantity;
            line(QString(), r.Quantity, received, RoundedRowSum(received, r.Price));
        }
    }
    return csv.Bytes();
}
