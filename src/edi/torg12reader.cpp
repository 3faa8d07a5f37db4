/*
 * Reads the text of a TORG-12 delivery note into a TRestDoc. ParseTORG12 loads the XML and fills
 * the identifiers, the number and date, the two parties, the loading points and the rows, in that
 * order. Exceptions are not caught here, so a failure midway leaves the waybill partly filled.
 */
#include "backoffice/restdoc.h"
#include "core/xml/xmldocument.h"
#include "edi/bindings/torg12.h"
#include "edi/updmapping.h"
#include "edi/waybillvalues.h"

using namespace torg12;

namespace {

// The seller and the buyer are read alike, each through its own classes.
template <class Participant> void ParseTORG12Contragent(Participant *p, TContragent &c)
{
    // A filled surname marks the party as a sole trader: the name is put together from its three
    // parts and KPP is left untouched. Otherwise the party is read as an organisation, with INN
    // and KPP.
    auto *id = p->Get_ИдСв();
    auto *fio = id->Get_СвИП()->Get_ФИО();
    if (!fio->Get_Фамилия().isEmpty()) {
        c.ShortName = fio->Get_Фамилия() + u' ' + fio->Get_Имя() + u' ' + fio->Get_Отчество();
        c.INN = id->Get_СвИП()->Get_ИННФЛ();
        return;
    }
    auto *org = id->Get_СвОрг()->Get_СвЮЛ();
    c.ShortName = edimap::UnquoteTwice(org->Get_НаимОрг());
    c.INN = org->Get_ИННЮЛ();
    c.KPP = org->Get_КПП();
}

} // namespace

void ParseTORG12(const QString &text, TRestDoc &waybill)
{
    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Received);
    IXMLФайл *root = GetTORG12Root(doc);

    waybill.supplier.EDI_ID = root->Get_СвУчДокОбор()->Get_ИдОтпр();
    waybill.recipient.EDI_ID = root->Get_СвУчДокОбор()->Get_ИдПол();

    IXMLФайл_Документ_СвДокПТПрКроме_СвДокПТПр *d = root->Get_Документ()->Get_СвДокПТПрКроме()->Get_СвДокПТПр();
    waybill.TTNNumber = d->Get_ИдентДок()->Get_НомДокПТ();
    edimap::ReadDate(d->Get_ИдентДок()->Get_ДатаДокПТ(), waybill.TTNDate);

    IXMLФайл_Документ_СвДокПТПрКроме_СвДокПТПр_СодФХЖ1 *parties = d->Get_СодФХЖ1();
    ParseTORG12Contragent(parties->Get_Продавец(), waybill.supplier);
    ParseTORG12Contragent(parties->Get_Покупатель(), waybill.recipient);
    // The points are the addresses of the consignor and the consignee, not those of the seller and
    // the buyer.
    waybill.LoadPoint = parties->Get_ГрузОтпр()->Get_Адрес()->Get_АдрИнф()->Get_АдрТекст();
    waybill.UnLoadPoint = parties->Get_ГрузПолуч()->Get_Адрес()->Get_АдрИнф()->Get_АдрТекст();

    IXMLФайл_Документ_СвДокПТПрКроме_СодФХЖ2_СвТовList *rows = root->Get_Документ()->Get_СвДокПТПрКроме()->Get_СодФХЖ2()->Get_СвТов();
    const int count = rows->Count();
    for (int i = 0; i < count; ++i) {
        IXMLФайл_Документ_СвДокПТПрКроме_СодФХЖ2_СвТов *item = rows->Get_Item(i);
        waybill.Rows.push_back(std::make_unique<TRestDocRow>());
        TRestDocRow &row = *waybill.Rows.back();
        row.Product.ShortName = item->Get_НаимТов();
        row.Quantity = item->Get_КолМест();   // the number of places; not a whole number fails
        edimap::ReadMoney(item->Get_Цена(), row.PriceZak);
        // The stated price is a fallback. When the row gives a total with VAT and a quantity other
        // than zero, the price is worked out from them: 120.00 for 10 gives 12.00.
        Currency total;
        if (edimap::ReadMoney(item->Get_СтУчНДС(), total) && row.Quantity != 0)
            row.PriceZak = edimap::DividedPrice(total, row.Quantity);
    }
}
