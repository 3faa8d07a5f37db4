/*
 * Builds an outgoing UPD as an element tree from a stock document and the details of both parties,
 * then writes the tree out as one line of text. CreateUPD fills the tree, with FillUPDContragent
 * doing each party, and compact walks it, passing every value through escaped. Sending takes two
 * steps in a fixed order: CreateUPD makes the text, UPDTextToBytes turns it into bytes. The second
 * relies on the first having replaced every character the code page lacks.
 */
#include "backoffice/restdoc.h"
#include "core/datetimeutils.h"
#include "core/xml/cp1251codec.h"
#include "edi/bindings/upd.h"
#include "edi/updmapping.h"
#include "edi/waybillvalues.h"

#include <QUuid>
#include <utility>

using namespace upd;

namespace {

// Fills one party element. OrgType 1 is written as a sole proprietor with a personal name, any
// other value as an organisation with a KPP.
void FillUPDContragent(IXMLУчастникТип *p, const TEDIUserInfo &r)
{
    p->Set_КраткНазв(r.name);
    if (r.OrgType == 1) {
        IXMLСвИПТип *ip = p->Get_ИдСв()->Get_СвИП();
        ip->Set_ИННФЛ(r.inn);
        ip->Get_ФИО()->Set_Фамилия(r.LastName);
        ip->Get_ФИО()->Set_Имя(r.FirstName);
        ip->Get_ФИО()->Set_Отчество(r.MiddleName);
    } else {
        IXMLУчастникТип_ИдСв_СвЮЛУч *org = p->Get_ИдСв()->Get_СвЮЛУч();
        org->Set_ИННЮЛ(r.inn);
        org->Set_КПП(r.kpp);
        org->Set_НаимОрг(r.name);
    }
    // The address element exists only with something in it.
    const std::pair<void (IXMLАдрРФТип::*)(const QString &), const QString *> address[] = {
        {&IXMLАдрРФТип::Set_Индекс, &r.zip},   {&IXMLАдрРФТип::Set_КодРегион, &r.state},
        {&IXMLАдрРФТип::Set_Город, &r.city},   {&IXMLАдрРФТип::Set_Улица, &r.street},
        {&IXMLАдрРФТип::Set_Дом, &r.house},    {&IXMLАдрРФТип::Set_Кварт, &r.apartment},
    };
    // Each pair holds a setter and the value it takes. The getters for the address are called only
    // for a non-empty value, so a party with six empty fields leaves the address untouched.
    for (const auto &[set, value] : address)
        if (!value->isEmpty())
            (p->Get_Адрес()->Get_АдрРФ()->*set)(*value);
}

// Appends text to out with XML escaping, one character at a time, so the "&" of a reference it has
// just written is never escaped again.
void escaped(QString &out, const QString &text, bool attribute)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); continue;
        case '<': out += QStringLiteral("&lt;"); continue;
        case '>': out += QStringLiteral("&gt;"); continue;
        // A parser turns a raw carriage return into a line feed, so it is written as a reference
        // everywhere. Line feeds and tabs need this only in attributes, where a parser would make
        // them spaces.
        case '\r': out += QStringLiteral("&#13;"); continue;
        case '"': out += attribute ? QStringLiteral("&quot;") : QStringLiteral("\""); continue;
        case '\n': out += attribute ? QStringLiteral("&#10;") : QStringLiteral("\n"); continue;
        case '\t': out += attribute ? QStringLiteral("&#9;") : QStringLiteral("\t"); continue;
        default: break;
        }
        char32_t cp = c.unicode();
        // A character beyond 16 bits takes two QChars, which must become one code point: D83D DE00
        // gives U+1F600 and is written as &#128512;. Two separate references to the halves would
        // not be valid XML. The extra step of i skips the second half.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, text[i + 1]);
            ++i;
        }
        // What the file's code page cannot hold travels as a reference, never "?".
        if (TCp1251Codec::CanEncode(cp))
            out += QString::fromUcs4(&cp, 1);
        else
            out += QStringLiteral("&#%1;").arg(quint32(cp));
    }
}

// The element as one line: no indentation between elements.
void compact(QString &out, TXMLNode *node)
{
    // Writes the node and, by calling itself, everything below it in document order. Names go out
    // as they are; only values are escaped.
    out += u'<' + node->NodeName();
    for (int i = 0; i < node->AttributeCount(); ++i) {
        const QString name = node->AttributeName(i);
        out += u' ' + name + QStringLiteral("=\"");
        escaped(out, node->Attribute(name), true);
        out += u'"';
    }
    // Text is read only from a node without children, so text standing beside child elements would
    // not be written. A leaf with neither becomes a self-closing tag.
    const int children = node->ChildCount();
    const QString text = children == 0 ? node->Text() : QString();
    if (children == 0 && text.isEmpty()) {
        out += QStringLiteral("/>");
        return;
    }
    out += u'>';
    if (children == 0)
        escaped(out, text, false);
    for (int i = 0; i < children; ++i)
        compact(out, node->Child(i));
    out += QStringLiteral("</") + node->NodeName() + u'>';
}

} // namespace

QString CreateUPD(const TRestDoc &waybill, const TEDIUserInfo &seller, const TEDIUserInfo &buyer, QString &fileID,
                  const QString &guid)
{
    // A given guid is used exactly as passed, which lets a caller repeat the same file identifier.
    // A new one is made upper-case and without braces.
    const QString id = guid.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() : guid;
    // The name takes DocDate, while the invoice date further down takes TTNDate; the two may
    // differ.
    fileID = QStringLiteral("ON_NSCHFDOPPRMARK_") + seller.EDIID + u'_' + buyer.EDIID + u'_' +
             waybill.DocDate.toString(QStringLiteral("yyyyMMdd")) + u'_' + id;
    // Read once, so the date and time written below belong to the same moment even around
    // midnight.
    const QDateTime now = DateTimeUtils::Now();

    // The shared pointer keeps the tree alive; the bare element pointers below are usable only
    // while root exists.
    std::shared_ptr<IXMLФайл> root = NewUPDRoot();
    root->Set_ИдФайл(fileID);
    root->Set_ВерсФорм(QStringLiteral("5.01"));
    root->Set_ВерсПрог(QStringLiteral("МИРВАЛТ:КАССА v1.12"));

    IXMLФайл_Документ *doc = root->Get_Документ();
    doc->Set_КНД(QStringLiteral("1115131"));
    doc->Set_Функция(QStringLiteral("СЧФДОП"));
    doc->Set_ПоФактХЖ(QStringLiteral("Документ об отгрузке товаров (выполнении работ), передаче имущественных прав "
                                     "(документ об оказании услуг)"));
    doc->Set_НаимДокОпр(QStringLiteral("Счет-фактура и документ об отгрузке товаров (выполнении работ), передаче "
                                       "имущественных прав (документ об оказании услуг)"));
    doc->Set_ДатаИнфПр(now.toString(QStringLiteral("dd.MM.yyyy")));
    doc->Set_ВремИнфПр(now.toString(QStringLiteral("HH.mm.ss")));
    doc->Set_НаимЭконСубСост(seller.name);

    IXMLФайл_Документ_СвСчФакт *invoice = doc->Get_СвСчФакт();
    invoice->Set_НомерСчФ(waybill.TTNNumber);
    invoice->Set_ДатаСчФ(waybill.TTNDate.toString(QStringLiteral("dd.MM.yyyy")));
    invoice->Set_КодОКВ(QStringLiteral("643"));
    FillUPDContragent(invoice->Get_СвПрод()->Add(), seller);
    // The consignor is given as "the same" as the seller, without details. The buyer is written
    // out twice, as consignee and as purchaser, because these are separate elements.
    invoice->Get_ГрузОт()->Add()->Set_ОнЖе(QStringLiteral("он же"));
    FillUPDContragent(invoice->Get_ГрузПолуч()->Add(), buyer);
    FillUPDContragent(invoice->Get_СвПокуп()->Add(), buyer);

    IXMLФайл_Документ_ТаблСчФакт *table = doc->Get_ТаблСчФакт();
    int number = 0;
    for (const auto &row : waybill.Rows) {
        IXMLФайл_Документ_ТаблСчФакт_СведТов *item = table->Get_СведТов()->Add();
        // Rows are numbered from 1 in the order of the waybill.
        item->Set_НомСтр(++number);
        item->Set_НаимТов(row->Product.Name());
        item->Set_ОКЕИ_Тов(QStringLiteral("796"));
        item->Set_КолТов(edimap::QuantityText(row->Quantity));
        item->Set_ЦенаТов(edimap::MoneyText(row->PriceZak));
        item->Get_Акциз()->Set_БезАкциз(QStringLiteral("без акциза"));
        item->Get_СумНал()->Set_БезНДС(QStringLiteral("без НДС"));
        // No VAT is charged, so the sums with and without tax are one and the same text. The
        // totals below repeat this with waybill.Summa().
        const QString sum = edimap::MoneyText(row->SummaZak());
        item->Set_СтТовУчНал(sum);
        item->Set_СтТовБезНДС(sum);
        item->Set_НалСт(QStringLiteral("без НДС"));
    }
    IXMLФайл_Документ_ТаблСчФакт_ВсегоОпл *total = table->Get_ВсегоОпл();
    const QString summa = edimap::MoneyText(waybill.Summa());
    total->Set_СтТовБезНДСВсего(summa);
    total->Set_СтТовУчНалВсего(summa);
    total->Get_СумНалВсего()->Set_СумНал(QStringLiteral("0"));

    IXMLФайл_Документ_Подписант *signer = doc->Get_Подписант()->Add();
    signer->Set_ОблПолн(QStringLiteral("0"));
    signer->Set_Статус(QStringLiteral("1"));
    signer->Set_ОснПолн(QStringLiteral("Должностные обязанности"));
    // Both branches point fio at the name element of their own kind of signer, so the three name
    // parts are set once after them.
    IXMLФИОТип *fio = nullptr;
    if (seller.OrgType != 0) {
        signer->Get_ИП()->Set_ИННФЛ(seller.inn);
        fio = signer->Get_ИП()->Get_ФИО();
    } else {
        IXMLФайл_Документ_Подписант_ЮЛ *org = signer->Get_ЮЛ();
        org->Set_ИННЮЛ(seller.inn);
        org->Set_НаимОрг(seller.name);
        org->Set_Должн(seller.position);
        fio = org->Get_ФИО();
    }
    fio->Set_Фамилия(seller.LastName);
    fio->Set_Имя(seller.FirstName);
    fio->Set_Отчество(seller.MiddleName);

    // The declaration names windows-1251 while the string itself is still Unicode. The label
    // becomes true only when UPDTextToBytes encodes it, so bytes made in another encoding would
    // contradict it.
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>");
    compact(out, root.get());
    return out;
}

// Expects text from CreateUPD; text from elsewhere comes without the replacement of characters
// that escaped does.
QByteArray UPDTextToBytes(const QString &text)
{
    // The writer left only characters the code page holds.
    return TCp1251Codec::Encode(text);
}
