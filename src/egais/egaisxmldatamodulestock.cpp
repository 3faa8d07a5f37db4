// Stock acts: write-off, charge-on, register transfers and mark fixation.
#include "egais/egaisxmldatamodule.h"

#include "core/datetimeutils.h"
#include "core/settings/options.h"
#include "egais/bindings/actchargeon_v2.h"
#include "egais/bindings/actchargeonshop_v2.h"
#include "egais/bindings/actfixbarcode.h"
#include "egais/bindings/actunfixbarcode.h"
#include "egais/bindings/actwriteoff_v3.h"
#include "egais/bindings/actwriteoffshop_v2.h"
#include "egais/bindings/requestrepealawo.h"
#include "egais/bindings/transferfromshop.h"
#include "egais/bindings/transfertoshop.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "egais/egaisdocs.h"

#include <stdexcept>

namespace {

// Converts stock acts, register transfers and mark fixations between TEGAISRests and XML. Each
// builder opens a document with BeginBuild, copies the header and rows into typed nodes and
// returns EndBuild; each parser loads Doc.XML into the same XMLDocument1, and a local Closer
// releases it. Transfers, fixations and charge-on headers share templates, which work because the
// paired binding types offer the same member names. Parsers append to Doc.Rows without clearing
// it, so the rows present before the call stay in front.
const QString Sale = QStringLiteral("Реализация");
// Compared literally with OperationType, so a charge-on names its write-off act only when the type
// matches this text exactly.
const QString Resort = QStringLiteral("Пересортица");

// Positions are numbered from 1 by their place in Doc.Rows, not by how many were written. If the
// second of three rows is skipped, the identities are "1" and "3", so an identity still leads back
// to its row.
QString identityOf(size_t index)
{
    return QString::number(index + 1);
}

// The sum of a sale, when the act carries one.
bool sumSaleOf(const TEGAISRests &doc, const TEGAISRow &row, QString &text)
{
    const Currency sum = row.Summa();
    // A sum is given only for a sale and only when positive. On false, text is untouched and the
    // callers leave SumSale out altogether.
    if (doc.OperationType != Sale || sum <= Currency())
        return false;
    text = sum.roundTo(2).toPlainString();
    return true;
}

// A date of the row; no date at all is the zero date.
QString rowDate(const QDateTime &value)
{
    return TEGAISXMLDataModule::DateText(value.isValid() ? value : DateTimeUtils::zeroDateTime());
}

// The lenient conversion: text that is not a number in the C locale, such as "1,5" or an empty
// string, counts as 0 and the parse goes on.
double quantityOrZero(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);   // C locale
    return ok ? value : 0;
}

// The strict counterpart of quantityOrZero, used for shop write-offs: unreadable text raises and
// ends the parse.
double quantityOrRaise(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("\"%1\" не является числом (количество в акте ЕГАИС)").arg(text).toStdString());
    return value;
}

// The price of a write-off row from the position's sum.
void priceFromSumSale(TEGAISRow &row, const QString &text)
{
    Currency sum;
    // Text with a comma is turned away before tryParse sees it. In that case, as with unreadable
    // text, the row keeps the price it had.
    if (text.contains(QLatin1Char(',')) || !Currency::tryParse(text.trimmed(), sum))
        return;
    // The position carries a total, so it is divided by the quantity: a sum of 300 for 4 pieces
    // gives a price of 75. Without a positive quantity there is nothing to divide by and the whole
    // sum stands as the price. Quantity must therefore be set before this call.
    row.Price = sum;
    if (row.Quantity > 0)
        row.Price = Currency::fromDouble(sum.toDouble() / row.Quantity);
}

// Fills a transfer in either direction. Doc.DocNum serves as both identity and transfer number,
// and an empty note is left out.
template <class Transfer> void fillTransfer(Transfer *transfer, const TEGAISRests &Doc)
{
    transfer->Set_Identity(Doc.DocNum);
    auto *header = transfer->Get_Header();
    header->Set_TransferNumber(Doc.DocNum);
    header->Set_TransferDate(TEGAISXMLDataModule::DateText(Doc.DocDate));
    if (!Doc.Notes.isEmpty())
        header->Set_Note(Doc.Notes);
    auto *content = transfer->Get_Content();
    // No row is filtered by quantity, unlike in the write-off and charge-on acts, so identities
    // run without gaps and a zero row is sent too.
    for (size_t i = 0; i < Doc.Rows.size(); ++i) {
        const TEGAISRow &row = *Doc.Rows[i];
        auto *position = content->Add();
        position->Set_Identity(identityOf(i));
        position->Set_Quantity(TEGAISXMLDataModule::QuantityQ4(row.Quantity));
        position->Set_ProductCode(row.Product.AlcCod);
        // A transferred position is named by both product code and BRegID, and readTransfer takes
        // back the same pair.
        position->Get_InformF2()->Set_F2RegId(row.BRegID);
    }
}

// The reverse of fillTransfer for both directions. A transfer without positions still updates the
// header fields of Doc and adds no rows.
template <class Transfer> void readTransfer(TEGAISRests &Doc, Transfer *transfer)
{
    auto *header = transfer->Get_Header();
    Doc.DocNum = header->Get_TransferNumber();
    TEGAISXMLDataModule::TryReadDateTime(header->Get_TransferDate(), Doc.DocDate);
    Doc.Notes = header->Get_Note();
    auto *content = transfer->Get_Content();
    const int count = content->Count();
    for (int i = 0; i < count; ++i) {
        Doc.Rows.push_back(std::make_unique<TEGAISRow>());
        TEGAISRow &row = *Doc.Rows.back();
        auto *position = content->Get_Position(i);
        // An unreadable quantity becomes 0 and the position is kept, so the number of new rows
        // equals the number of positions.
        row.Quantity = quantityOrZero(position->Get_Quantity());
        row.Product.AlcCod = position->Get_ProductCode();
        row.BRegID = position->Get_InformF2()->Get_F2RegId();
    }
}

// Serves both fixing and unfixing, as the two acts differ here only in their root type. The act
// carries marks and BRegID but no quantity; the row's quantity merely decides whether it is
// included.
template <class Fix> void fillFix(Fix *fix, const TEGAISRests &Doc)
{
    fix->Set_Identity(Doc.DocNum);
    auto *header = fix->Get_Header();
    header->Set_Number(Doc.DocNum);
    header->Set_ActDate(TEGAISXMLDataModule::DateText(Doc.DocDate));
    if (!Doc.Notes.isEmpty())
        header->Set_Note(Doc.Notes);
    // Content is made with its first position: an act without one carries
    // none (the UTM's schema refuses an empty Content).
    decltype(fix->Get_Content()) content = nullptr;
    for (size_t i = 0; i < Doc.Rows.size(); ++i) {
        const TEGAISRow &row = *Doc.Rows[i];
        // Written as a negation so that NaN is skipped along with zero and negative quantities.
        if (!(row.Quantity > 0))
            continue;
        // Reached only for a row that passed the check, so an act whose rows were all skipped
        // never asks for Content.
        if (!content)
            content = fix->Get_Content();
        auto *position = content->Add();
        position->Set_Identity(identityOf(i));
        position->Set_Inform2RegId(row.BRegID);
        for (const TEGAISMark *mark : row.Marks())
            position->Get_MarkInfo()->Add(mark->Mark);
    }
}

// Common header of the warehouse and shop charge-on. The note is a fixed text, so Doc.Notes is not
// sent.
template <class Header> void fillChargeOnHeader(Header *header, const TEGAISRests &Doc)
{
    header->Set_Number(Doc.DocNum);
    header->Set_ActDate(TEGAISXMLDataModule::DateText(Doc.DocDate));
    header->Set_TypeChargeOn(Doc.OperationType);
    // The link to the write-off act is made only for a regrade, where one act writes goods off and
    // the other charges them on; for other types the element is not set.
    if (Doc.OperationType == Resort)
        header->Set_ActWriteOff(Doc.ActWiteOffNumber);
    header->Set_Note(QStringLiteral("Необходимо поставить товарные позиции на баланс"));
}

// Takes back number, type and date. The note is not read, so Doc.Notes keeps its value, and so
// does ActWiteOffNumber.
template <class Header> void readChargeOnHeader(TEGAISRests &Doc, Header *header)
{
    Doc.DocNum = header->Get_Number();
    Doc.OperationType = header->Get_TypeChargeOn();
    TEGAISXMLDataModule::TryReadDateTime(header->Get_ActDate(), Doc.DocDate);
}

// Every parser closes its document, also when a conversion raises.
struct Closer {
    // Held by reference, so the guard must not outlive the document; the parsers keep it as a
    // local over a member.
    TXMLDocument &document;
    ~Closer() { document.Close(); }
};

} // namespace

// Writes off from the warehouse register, where a position is identified by BRegID and carries no
// product description. Rows without a positive quantity are left out, and their identities stay
// unused.
QString TEGAISXMLDataModule::CreateActWriteOff(const QString &FSRARID, const TEGAISRests &Doc)
{
    TXMLActWriteOffType_v3_awr3 *act = BeginBuild(QStringLiteral("CreateActWriteOff"), FSRARID)->Get_Document()->Get_ActWriteOff_v3();
    act->Set_Identity(Doc.DocNum);
    TXMLHeader_awr3 *header = act->Get_Header();
    header->Set_ActNumber(Doc.DocNum);
    header->Set_ActDate(DateText(Doc.DocDate));
    header->Set_TypeWriteOff(Doc.OperationType);
    if (!Doc.Notes.isEmpty())
        header->Set_Note(Doc.Notes);
    TXMLContent_awr3 *content = act->Get_Content();
    for (size_t i = 0; i < Doc.Rows.size(); ++i) {
        const TEGAISRow &row = *Doc.Rows[i];
        if (!(row.Quantity > 0))
            continue;
        TXMLActWriteOffPositionType_awr3 *position = content->Add();
        position->Set_Identity(identityOf(i));
        position->Set_Quantity(QuantityQ4(row.Quantity));
        // Declared inside the loop so that a sum from one row cannot carry over to the next.
        QString sum;
        if (sumSaleOf(Doc, row, sum))
            position->Set_SumSale(sum);
        position->Get_InformF1F2()->Get_InformF2()->Set_F2RegId(row.BRegID);
        // MarkCodeInfo is requested only when there is a mark to add, so a row without marks does
        // not touch that element.
        for (const TEGAISMark *mark : row.Marks())
            position->Get_MarkCodeInfo()->Add(mark->Mark);
    }
    return EndBuild();
}

// The shop counterpart of CreateActWriteOff, with the same header, row filter and sale sum. The
// difference lies in how goods are named: by a product description instead of BRegID.
QString TEGAISXMLDataModule::CreateActWriteOffShop(const QString &FSRARID, const TEGAISRests &Doc)
{
    TXMLActWriteOffShopType_v2_awrs2 *act =
        BeginBuild(QStringLiteral("CreateActWriteOffShop"), FSRARID)->Get_Document()->Get_ActWriteOffShop_v2();
    act->Set_Identity(Doc.DocNum);
    TXMLHeader_awrs2 *header = act->Get_Header();
    header->Set_ActNumber(Doc.DocNum);
    header->Set_ActDate(DateText(Doc.DocDate));
    header->Set_TypeWriteOff(Doc.OperationType);
    if (!Doc.Notes.isEmpty())
        header->Set_Note(Doc.Notes);
    TXMLContent_awrs2 *content = act->Get_Content();
    for (size_t i = 0; i < Doc.Rows.size(); ++i) {
        const TEGAISRow &row = *Doc.Rows[i];
        if (!(row.Quantity > 0))
            continue;
        TXMLActWriteOffShopPositionType_awrs2 *position = content->Add();
        position->Set_Identity(identityOf(i));
        position->Set_Quantity(QuantityQ4(row.Quantity));
        QString sum;
        if (sumSaleOf(Doc, row, sum))
            position->Set_SumSale(sum);
        unParceProduct(row.Product, position->Get_Product());
        for (const TEGAISMark *mark : row.Marks())
            position->Get_MarkCodeInfo()->Add(mark->Mark);
    }
    return EndBuild();
}

// Charges goods on to the warehouse register. Each position describes the product and also gives
// the details of its form: bottling date, waybill and fixation.
QString TEGAISXMLDataModule::CreateActChargeOn(const QString &FSRARID, const TEGAISRests &Doc)
{
    TXMLActChargeOnType_v2_ainp2 *act = BeginBuild(QStringLiteral("CreateActChargeOn"), FSRARID)->Get_Document()->Get_ActChargeOn_v2();
    fillChargeOnHeader(act->Get_Header(), Doc);
    TXMLContent_ainp2 *content = act->Get_Content();
    for (size_t i = 0; i < Doc.Rows.size(); ++i) {
        const TEGAISRow &row = *Doc.Rows[i];
        // Only an exact zero is skipped here, whereas the write-off acts also leave out negative
        // quantities.
        if (row.Quantity == 0)
            continue;
        TXMLActChargeOnPositionType_ainp2 *position = content->Add();
        position->Set_Identity(identityOf(i));
        position->Set_Quantity(QuantityF4(row.Quantity));
        unParceProduct(row.Product, position->Get_Product());
        TXMLInformF1RegType_ *formA = position->Get_InformF1F2()->Get_InformF1F2Reg()->Get_InformF1();
        // The form's quantity repeats the position's, so both must come from the same row value.
        formA->Set_Quantity(QuantityF4(row.Quantity));
        // rowDate turns an invalid date into the zero date, so the three date elements are always
        // set.
        formA->Set_BottlingDate(rowDate(row.BottlingDate));
        formA->Set_TTNNumber(row.TTNNumber);
        formA->Set_TTNDate(rowDate(row.TTNDate));
        formA->Set_EGAISFixNumber(row.EGAISFixNumber);
        formA->Set_EGAISFixDate(rowDate(row.EGAISFixDate));
        for (const TEGAISMark *mark : row.Marks())
            position->Get_MarkCodeInfo()->Add(mark->Mark);
    }
    return EndBuild();
}

// The shop register's charge-on takes only product and quantity: form details and marks in the
// rows are not sent.
QString TEGAISXMLDataModule::CreateActChargeOnShop(const QString &FSRARID, const TEGAISRests &Doc)
{
    TXMLActChargeOnShopType_v2_ains2 *act =
        BeginBuild(QStringLiteral("CreateActChargeOnShop"), FSRARID)->Get_Document()->Get_ActChargeOnShop_v2();
    act->Set_Identity(Doc.DocNum);
    fillChargeOnHeader(act->Get_Header(), Doc);
    TXMLContent_ains2 *content = act->Get_Content();
    for (size_t i = 0; i < Doc.Rows.size(); ++i) {
        const TEGAISRow &row = *Doc.Rows[i];
        if (row.Quantity == 0)
            continue;
        TXMLActChargeOnShopPositionType_ains2 *position = content->Add();
        position->Set_Identity(identityOf(i));
        position->Set_Quantity(QuantityF4(row.Quantity));
        unParceProduct(row.Product, position->Get_Product());
    }
    return EndBuild();
}

QString TEGAISXMLDataModule::CreateTransferToShop(const QString &FSRARID, const TEGAISRests &Doc)
{
    fillTransfer(BeginBuild(QStringLiteral("CreateTransferToShop"), FSRARID)->Get_Document()->Get_TransferToShop(), Doc);
    return EndBuild();
}

QString TEGAISXMLDataModule::CreateTransferFromShop(const QString &FSRARID, const TEGAISRests &Doc)
{
    fillTransfer(BeginBuild(QStringLiteral("CreateTransferFromShop"), FSRARID)->Get_Document()->Get_TransferFromShop(), Doc);
    return EndBuild();
}

// Attaches marks to BRegID through fillFix. A row must have a positive Quantity to be included,
// even though the quantity itself is not written.
QString TEGAISXMLDataModule::CreateActFixBarCode(const QString &FSRARID, const TEGAISRests &Doc)
{
    fillFix(BeginBuild(QStringLiteral("CreateActFixBarCode"), FSRARID)->Get_Document()->Get_ActFixBarCode(), Doc);
    return EndBuild();
}

QString TEGAISXMLDataModule::CreateActUnFixBarCode(const QString &FSRARID, const TEGAISRests &Doc)
{
    fillFix(BeginBuild(QStringLiteral("CreateActUnFixBarCode"), FSRARID)->Get_Document()->Get_ActUnFixBarCode(), Doc);
    return EndBuild();
}

// Asks to cancel a write-off act known by its registration identifier AWORegId, not by the number
// Doc.DocNum gave it.
QString TEGAISXMLDataModule::CreateRequestRepealAWO(const QString &FSRARID, const QString &AWORegId)
{
    TXMLRequestRepealAWO_rrawo *request =
        BeginBuild(QStringLiteral("CreateRequestRepealAWO"), FSRARID)->Get_Document()->Get_RequestRepealAWO();
    request->Set_ClientId(FSRARID);
    // Numbered like the balance transfer request, one above the last act number, but dated with
    // DateTimeText rather than DateText.
    request->Set_RequestNumber(QString::number(Options->LastActNumber() + 1));
    request->Set_RequestDate(DateTimeText(Now()));
    request->Set_AWORegId(AWORegId);
    return EndBuild();
}

// Reads a warehouse write-off back into Doc. The result is true whenever nothing raises;
// unreadable quantities, sums and dates do not change it.
bool TEGAISXMLDataModule::ParseActWriteOff(TEGAISRests &Doc)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(Doc.XML, TXMLDocKind::Received);
    // Declared after the load and before the first read, so each later way out of the function
    // closes the document.
    Closer closer{XMLDocument1};
    TXMLActWriteOffType_v3_awr3 *act = GetDocuments(&XMLDocument1)->Get_Document()->Get_ActWriteOff_v3();
    TXMLHeader_awr3 *header = act->Get_Header();
    Doc.DocNum = header->Get_ActNumber();
    Doc.OperationType = header->Get_TypeWriteOff();
    Doc.Notes = header->Get_Note();
    TryReadDateTime(header->Get_ActDate(), Doc.DocDate);
    TXMLContent_awr3 *content = act->Get_Content();
    const int count = content->Count();
    const QDateTime noDate = DateTimeUtils::zeroDateTime();
    for (int i = 0; i < count; ++i) {
        Doc.Rows.push_back(std::make_unique<TEGAISRow>());
        TEGAISRow &row = *Doc.Rows.back();
        TXMLActWriteOffPositionType_awr3 *position = content->Get_Position(i);
        row.BRegID = position->Get_InformF1F2()->Get_InformF2()->Get_F2RegId();
        // Must precede priceFromSumSale, which divides by this quantity; in the opposite order the
        // price would be worked out from the row's initial value.
        row.Quantity = quantityOrZero(position->Get_Quantity());
        priceFromSumSale(row, position->Get_SumSale());
        TXMLAMCforDocType_cev *marks = position->Get_MarkCodeInfo();
        // Marks are taken from the child nodes whatever their names, with the zero date as there
        // is none in the act.
        for (int m = 0; m < marks->ChildCount(); ++m)
            row.AddMark(marks->Child(m)->Text(), false, noDate, QString());
    }
    return true;
}

// Differs from ParseActWriteOff in that goods are recognised by product code rather than BRegID,
// and a bad quantity raises.
bool TEGAISXMLDataModule::ParseActWriteOffShop(TEGAISRests &Doc)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(Doc.XML, TXMLDocKind::Received);
    Closer closer{XMLDocument1};
    TXMLActWriteOffShopType_v2_awrs2 *act = GetDocuments(&XMLDocument1)->Get_Document()->Get_ActWriteOffShop_v2();
    TXMLHeader_awrs2 *header = act->Get_Header();
    Doc.DocNum = header->Get_ActNumber();
    Doc.OperationType = header->Get_TypeWriteOff();
    Doc.Notes = header->Get_Note();
    TryReadDateTime(header->Get_ActDate(), Doc.DocDate);
    TXMLContent_awrs2 *content = act->Get_Content();
    const int count = content->Count();
    for (int i = 0; i < count; ++i) {
        Doc.Rows.push_back(std::make_unique<TEGAISRow>());
        TEGAISRow &row = *Doc.Rows.back();
        TXMLActWriteOffShopPositionType_awrs2 *position = content->Get_Position(i);
        // The row is already in Doc.Rows when this raises, so the caller finds it there without
        // product, price or marks; the Closer still closes the document.
        row.Quantity = quantityOrRaise(position->Get_Quantity());
        row.Product.AlcCod = position->Get_Product()->Get_AlcCode();
        priceFromSumSale(row, position->Get_SumSale());
        TXMLMarkCodeInfoType_ce *marks = position->Get_MarkCodeInfo();
        for (int m = 0; m < marks->Count(); ++m)
            row.AppendMark(marks->Get_MarkCode(m));
    }
    return true;
}

bool TEGAISXMLDataModule::ParseActChargeOn(TEGAISRests &Doc)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(Doc.XML, TXMLDocKind::Received);
    Closer closer{XMLDocument1};
    TXMLActChargeOnType_v2_ainp2 *act = GetDocuments(&XMLDocument1)->Get_Document()->Get_ActChargeOn_v2();
    // The header is read before the positions, so Doc has its number, type and date even if the
    // act has no content.
    readChargeOnHeader(Doc, act->Get_Header());
    TXMLContent_ainp2 *content = act->Get_Content();
    const int count = content->Count();
    const QDateTime noDate = DateTimeUtils::zeroDateTime();
    for (int i = 0; i < count; ++i) {
        Doc.Rows.push_back(std::make_unique<TEGAISRow>());
        TEGAISRow &row = *Doc.Rows.back();
        TXMLActChargeOnPositionType_ainp2 *position = content->Get_Position(i);
        row.Quantity = quantityOrZero(position->Get_Quantity());
        // Only the product code is taken from the description; the form details that
        // CreateActChargeOn writes are not read back.
        row.Product.AlcCod = position->Get_Product()->Get_AlcCode();
        TXMLMarkCodeInfoType_ce *marks = position->Get_MarkCodeInfo();
        for (int m = 0; m < marks->Count(); ++m)
            row.AddMark(marks->Get_MarkCode(m), false, noDate, QString());
    }
    return true;
}

// Reads what CreateActChargeOnShop sends per position, quantity and product code; no marks are
// expected in this act.
bool TEGAISXMLDataModule::ParseActChargeOnShop(TEGAISRests &Doc)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(Doc.XML, TXMLDocKind::Received);
    Closer closer{XMLDocument1};
    TXMLActChargeOnShopType_v2_ains2 *act = GetDocuments(&XMLDocument1)->Get_Document()->Get_ActChargeOnShop_v2();
    readChargeOnHeader(Doc, act->Get_Header());
    TXMLContent_ains2 *content = act->Get_Content();
    const int count = content->Count();
    for (int i = 0; i < count; ++i) {
        Doc.Rows.push_back(std::make_unique<TEGAISRow>());
        TEGAISRow &row = *Doc.Rows.back();
        TXMLActChargeOnShopPositionType_ains2 *position = content->Get_Position(i);
        row.Quantity = quantityOrZero(position->Get_Quantity());
        row.Product.AlcCod = position->Get_Product()->Get_AlcCode();
    }
    return true;
}

// Only selects the reply element; readTransfer does the copying, and the Closer outlives that
// call.
bool TEGAISXMLDataModule::ParseTranferToShop(TEGAISRests &Doc)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(Doc.XML, TXMLDocKind::Received);
    Closer closer{XMLDocument1};
    readTransfer(Doc, GetDocuments(&XMLDocument1)->Get_Document()->Get_TransferToShop());
    return true;
}

bool TEGAISXMLDataModule::ParseTranferFromShop(TEGAISRests &Doc)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(Doc.XML, TXMLDocKind::Received);
    Closer closer{XMLDocument1};
    readTransfer(Doc, GetDocuments(&XMLDocument1)->Get_Document()->Get_TransferFromShop());
    return true;
}

// Reads a fixation act: each position gives a BRegID and its marks.
bool TEGAISXMLDataModule::ParseActFixBarCode(TEGAISRests &Doc)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(Doc.XML, TXMLDocKind::Received);
    Closer closer{XMLDocument1};
    TXMLActFixBarCode_afbc *act = GetDocuments(&XMLDocument1)->Get_Document()->Get_ActFixBarCode();
    TXMLHeader_afbc *header = act->Get_Header();
    Doc.DocNum = header->Get_Number();
    Doc.Notes = header->Get_Note();
    TryReadDateTime(header->Get_ActDate(), Doc.DocDate);
    TXMLContent_afbc *content = act->Get_Content();
    const int count = content->Count();
    const QDateTime noDate = DateTimeUtils::zeroDateTime();
    for (int i = 0; i < count; ++i) {
        Doc.Rows.push_back(std::make_unique<TEGAISRow>());
        TEGAISRow &row = *Doc.Rows.back();
        TXMLActFixBarCodePositionType_afbc *position = content->Get_Position(i);
        // The position has no quantity to read, so row.Quantity stays at its initial value and is
        // not derived from the number of marks, unlike in ParseReplyRestBCode.
        row.BRegID = position->Get_Inform2RegId();
        TXMLAMCforDocType_cev *marks = position->Get_MarkInfo();
        for (int m = 0; m < marks->Count(); ++m)
            row.AddMark(marks->Get_amc(m), false, noDate, QString());
    }
    return true;
}
