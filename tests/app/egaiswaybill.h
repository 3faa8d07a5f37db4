#pragma once
// A received waybill of marked wine, as the real-program tests store it in
// the EGAIS database before the program starts: two rows of two bottles each,
// a box per row, for the shop's FSRAR ID; each row has the shop's own Form B
// ("FB-SHOP-<row>"), as the waybill's notice gives it.
#include "egais/bindings/egaisnamespace.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egaisalccode.h"
#include "egais/egaisdocs.h"

#include <QDate>
#include <QString>

namespace xvfb {

// A 68-character excise mark of the waybill's row (its product's code in
// characters 8 to 19) and bottle.
inline QString waybillMark(int row, int bottle)
{
    return QStringLiteral("12AAAAA") + QStringLiteral("000000000A%1A").arg(row) + QStringLiteral("AAAA1123") +
           QString::number(row * 100 + bottle).rightJustified(10, '0') + QString(31, 'B');
}

// The waybill N-17 of today from "Поставщик" to the shop.
inline QString waybillXml(const QString &fsrarid)
{
    QString content;
    for (int i = 1; i <= 2; ++i) {
        const QString id = QString::number(i);
        content += "<w:Position><w:Product><p:UnitType>Packed</p:UnitType><p:FullName>Вино " + id +
                   "</p:FullName><p:AlcCode>" + AlcCodeFromMark(waybillMark(i, 1), nullptr) +
                   "</p:AlcCode><p:Capacity>0.75</p:Capacity><p:ProductVCode>200</p:ProductVCode><p:Producer><o:UL>"
                   "<o:ClientRegId>PR1</o:ClientRegId><o:INN>1</o:INN></o:UL></p:Producer></w:Product><w:Identity>" + id +
                   "</w:Identity><w:Price>300</w:Price><w:Quantity>2</w:Quantity><w:FARegId>FA-" + id +
                   "</w:FARegId><w:InformF2><z:F2RegId>FB-" + id + "</z:F2RegId><z:MarkInfo><z:boxpos><z:boxnumber>BOX" + id +
                   "</z:boxnumber><z:amclist><z:amc>" + waybillMark(i, 1) + "</z:amc><z:amc>" + waybillMark(i, 2) +
                   "</z:amc></z:amclist></z:boxpos></z:MarkInfo></w:InformF2></w:Position>";
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<e:Documents xmlns:e=\"%1\" xmlns:w=\"%2\" "
                          "xmlns:z=\"%3\" xmlns:o=\"%4\" xmlns:p=\"%5\" Version=\"1.0\"><e:Owner><e:FSRAR_ID>%7</e:FSRAR_ID>"
                          "</e:Owner><e:Document><e:WayBill_v4><w:Header><w:NUMBER>N-17</w:NUMBER><w:Date>%8T09:00:00</w:Date>"
                          "<w:Shipper><o:UL><o:ClientRegId>010000000001</o:ClientRegId><o:INN>7700000001</o:INN>"
                          "<o:ShortName>Поставщик</o:ShortName></o:UL></w:Shipper>"
                          "<w:Consignee><o:UL><o:ClientRegId>%7</o:ClientRegId></o:UL></w:Consignee>"
                          "</w:Header><w:Content>%6</w:Content></e:WayBill_v4></e:Document></e:Documents>\n")
        .arg(EgaisNamespace("WB_DOC_SINGLE_01"), EgaisNamespace("TTNSingle_v4"), EgaisNamespace("CommonV3"),
             EgaisNamespace("ClientRef_v2"), EgaisNamespace("ProductRef_v2"), content, fsrarid,
             QDate::currentDate().toString(Qt::ISODate));
}

// Stores the waybill as received; called where the EGAIS database can be opened.
inline void storeWaybill(const QString &fsrarid)
{
    TDBEGAISDataModule egais;
    egais.ConnectDB(true);
    TEGAISTTN ttn;
    ttn.DocType = 0;
    ttn.Adres = "opt/out/WayBill_v4/W1";
    ttn.replyId = "R-W1";
    ttn.RegID = "TTN-0001";
    ttn.XML = waybillXml(fsrarid);
    ttn.Parse();
    egais.SaveDoc(fsrarid, ttn, true);
    egais.Database.exec(QStringLiteral("update TTNRows set FormBRegID = 'FB-SHOP-' || Identity"));
    // Its bottles' marks belong to that party, as a row stored after the notice keeps them.
    egais.Database.exec(QStringLiteral("update TTNMarks set FormBRegID = "
                                       "(select FormBRegID from TTNRows where TTNRows.Cod = TTNMarks.RowCod)"));
}

// The shop's Form B of the stored waybill's row.
inline QString waybillShopFormB(int row)
{
    return QStringLiteral("FB-SHOP-%1").arg(row);
}

} // namespace xvfb
