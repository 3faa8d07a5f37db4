/*
 * Turns the XML text of a received UPD into a stock document by walking the typed elements from
 * the root down. ParseUPD fills the sender and recipient ids, number and date, then both parties
 * and the two addresses through the helpers above it, and finally the rows with their marks. The
 * waybill is written to as the reading goes on, so an exception midway leaves it partly filled.
 */
#include "backoffice/restdoc.h"
#include "core/xml/xmldocument.h"
#include "edi/bindings/upd.h"
#include "edi/updmapping.h"
#include "edi/waybillvalues.h"

using namespace upd;

namespace {

// A filled ИННФЛ decides that the party is a sole proprietor: the short name is then put together
// from the three name parts and KPP is left untouched. Otherwise the party is read as an
// organisation.
void ParseUPDContragent(IXMLУчастникТип *p, TContragent &c)
{
    IXMLУчастникТип_ИдСв *id = p->Get_ИдСв();
    IXMLСвИПТип *ip = id->Get_СвИП();
    if (!ip->Get_ИННФЛ().isEmpty()) {
        c.INN = ip->Get_ИННФЛ();
        IXMLФИОТип *fio = ip->Get_ФИО();
        c.ShortName = fio->Get_Фамилия() + u' ' + fio->Get_Имя() + u' ' + fio->Get_Отчество();
        return;
    }
    IXMLУчастникТип_ИдСв_СвЮЛУч *org = id->Get_СвЮЛУч();
    c.INN = org->Get_ИННЮЛ();
    c.KPP = org->Get_КПП();
    c.ShortName = edimap::UnquoteTwice(org->Get_НаимОрг());
}

QString FormatUPDAddress(IXMLАдрРФТип *a)
{
    // All five parts are joined even when empty, so a missing street leaves two spaces in a row.
    return QStringList{a->Get_Индекс(), a->Get_Город(), a->Get_Улица(), a->Get_Дом(), a->Get_Кварт()}.join(u' ');
}

} // namespace

void ParseUPD(const QString &text, TRestDoc &waybill)
{
    // The element pointers below are bare and lead into this document, so it has to live until the
    // reading ends.
    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Received);
    IXMLФайл *root = GetUPDRoot(doc);

    IXMLФайл_СвУчДокОбор *flow = root->Get_СвУчДокОбор();
    waybill.supplier.EDI_ID = flow->Get_ИдОтпр();
    waybill.recipient.EDI_ID = flow->Get_ИдПол();

    IXMLФайл_Документ_СвСчФакт *s = root->Get_Документ()->Get_СвСчФакт();
    waybill.TTNNumber = s->Get_НомерСчФ();
    edimap::ReadDate(s->Get_ДатаСчФ(), waybill.TTNDate);

    ParseUPDContragent(s->Get_СвПрод()->Get_Item(0), waybill.supplier);
    ParseUPDContragent(s->Get_СвПокуп()->Get_Item(0), waybill.recipient);

    // The addresses are optional: with an empty list the field keeps its earlier value.
    if (s->Get_ГрузОт()->Count() > 0)
        waybill.LoadPoint = FormatUPDAddress(s->Get_ГрузОт()->Get_Item(0)->Get_ГрузОтпр()->Get_Адрес()->Get_АдрРФ());
    if (s->Get_ГрузПолуч()->Count() > 0)
        waybill.UnLoadPoint = FormatUPDAddress(s->Get_ГрузПолуч()->Get_Item(0)->Get_Адрес()->Get_АдрРФ());

    IXMLФайл_Документ_ТаблСчФакт_СведТовList *rows = root->Get_Документ()->Get_ТаблСчФакт()->Get_СведТов();
    for (int i = 0; i < rows->Count(); ++i) {
        IXMLФайл_Документ_ТаблСчФакт_СведТов *item = rows->Get_Item(i);
        waybill.Rows.push_back(std::make_unique<TRestDocRow>());
        TRestDocRow &row = *waybill.Rows.back();
        row.Product.ShortName = item->Get_НаимТов();
        edimap::ReadQuantity(item->Get_КолТов(), row.Quantity);
        edimap::ReadMoney(item->Get_ЦенаТов(), row.PriceZak);
        // The row total includes the tax: the price is derived from it.
        Currency total;
        // A total of 120 for 10 pieces gives a price of 12, even if ЦенаТов says 100 / 10 = 10
        // without tax. With a zero quantity or an unreadable total the stated price stays.
        if (edimap::ReadMoney(item->Get_СтТовУчНал(), total) && row.Quantity != 0)
            row.PriceZak = edimap::DividedPrice(total, row.Quantity);

        IXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_НомСредИдентТовList *groups =
            item->Get_ДопСведТов()->Get_НомСредИдентТов();
        // One group may carry boxes, single codes and a transport package together, and all are
        // added to the row. They go in as unchecked, for the user's scans to confirm.
        for (int g = 0; g < groups->Count(); ++g) {
            IXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_НомСредИдентТов *group = groups->Get_Item(g);
            auto *boxes = group->Get_НомУпак();
            for (int k = 0; k < boxes->Count(); ++k)
                row.AddMark(boxes->Get_Item(k), false);
            auto *codes = group->Get_КИЗ();
            for (int k = 0; k < codes->Count(); ++k)
                row.AddMark(codes->Get_Item(k), false);
            if (!group->Get_ИдентТрансУпак().isEmpty())
                row.AddMark(group->Get_ИдентТрансУпак(), false);
        }
    }
}
