// Incoming waybills and Form B notices.
#include "egais/egaisxmldatamodule.h"

#include "core/datetimeutils.h"

#include "egais/bindings/ttnhistoryf2reg.h"
#include "egais/bindings/ttninformbreg.h"
#include "egais/bindings/ttninformf2reg.h"
#include "egais/bindings/ttnsingle.h"
#include "egais/bindings/ttnsingle_v2.h"
#include "egais/bindings/ttnsingle_v3.h"
#include "egais/bindings/ttnsingle_v4.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "egais/egaisdocs.h"

#include <QHash>
#include <algorithm>
#include <exception>

namespace {

// A price and a quantity in the decimal-point form; anything else raises.
struct BadNumber : std::exception {};

// A comma is refused before tryParse sees the text, so "12,50" raises BadNumber whatever that
// parser would accept. Surrounding spaces are trimmed.
Currency priceOf(const QString &text)
{
    Currency value;
    if (text.contains(QLatin1Char(',')) || !Currency::tryParse(text.trimmed(), value))
        throw BadNumber();
    return value;
}

double quantityOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);   // C locale
    if (!ok)
        throw BadNumber();
    return value;
}

} // namespace

// Formats 3 and 4 share this body; WithBase turns on the fields read for format 4 alone. The
// header fills the document, then each position is merged into the row with the same Identity, so
// parsing again updates rows instead of adding copies. DocSumma is replaced at the end.
template <class Root> void TEGAISXMLDataModule::ParseWayBill34(TEGAISTTN &EGAISTTN, Root *WayBill, bool WithBase)
{
    auto *header = WayBill->Get_Header();
    EGAISTTN.DocNum = header->Get_NUMBER();
    if (WithBase)
        EGAISTTN.BASE = header->Get_Base();
    TryReadDateTime(header->Get_Date(), EGAISTTN.DocDate);
    ParseContragent(EGAISTTN.Shipper, header->Get_Shipper());
    ParseContragent(EGAISTTN.Consignee, header->Get_Consignee());
    // Each field is stored as soon as it is read, so an exception at the unload point keeps the
    // load point just taken.
    try {
        EGAISTTN.LoadPoint = header->Get_Transport()->Get_TRAN_LOADPOINT();
        EGAISTTN.UnLoadPoint = header->Get_Transport()->Get_TRAN_UNLOADPOINT();
        // The requires test removes this read at compile time for a transport type without the
        // getter; WithBase then decides at run time.
        if constexpr (requires { header->Get_Transport()->Get_TRANSPORT_REGNUMBER(); })
            if (WithBase)
                EGAISTTN.TRANSPORT_REGNUMBER = header->Get_Transport()->Get_TRANSPORT_REGNUMBER();
    } catch (const std::exception &) {
        // the transport block is optional to the exchange
    }
    Currency sum;
    const QDateTime noDate = DateTimeUtils::zeroDateTime();
    auto *content = WayBill->Get_Content();
    const int count = content->Count();
    // Rows by identity, so a re-parse finds its rows without a walk per position.
    QHash<QString, TEGAISRow *> byIdentity;
    // QHash::insert replaces an earlier value, so walking backwards makes the first row win when
    // several hold the same Identity.
    for (auto it = EGAISTTN.Rows.rbegin(); it != EGAISTTN.Rows.rend(); ++it)
        byIdentity.insert((*it)->Identity, it->get());
    for (int i = 0; i < count; ++i) {
        try {
            auto *position = content->Get_Position(i);
            const QString identity = position->Get_Identity();
            TEGAISRow *row = byIdentity.value(identity);
            if (!row) {
                EGAISTTN.Rows.push_back(std::make_unique<TEGAISRow>());
                row = EGAISTTN.Rows.back().get();
                // Registered at once, so a later position with the same Identity lands on this
                // row. The map holds plain pointers to the heap objects, which stay put when Rows
                // grows.
                byIdentity.insert(identity, row);
            }
            // Set before the remaining fields are read, so a position that fails further down
            // still keeps its row through the clean-up after the loop.
            row->Parsed = true;
            row->Order = i;
            row->Identity = identity;
            // The price comes first: a bad price also skips the quantity, while a bad quantity
            // leaves the new price in place. Either way the position goes on with the numbers the
            // row now has.
            try {
                row->Price = priceOf(position->Get_Price());
                row->Quantity = quantityOf(position->Get_Quantity());
            } catch (const BadNumber &) {
                // keeps what the row held
            }
            ParceProduct(row->Product, position->Get_Product());
            row->Product.PriceZak = row->Price;
            row->ARegID = position->Get_FARegId();
            // Only DocType 14 takes the Form B id from the position; for other types BRegID is
            // left as it was.
            if (EGAISTTN.DocType == 14)
                row->BRegID = position->Get_InformF2()->Get_F2RegId();
            auto *boxes = position->Get_InformF2()->Get_MarkInfo();
            const int boxCount = boxes->Count();
            // Marks are counted over all boxes first, so room is reserved once. A row holding 10
            // marks that gets boxes of 20 and 30 reserves 60.
            size_t incoming = 0;
            for (int b = 0; b < boxCount; ++b)
                incoming += size_t(boxes->Get_boxpos(b)->Get_amclist()->Count());
            row->ReserveMarks(row->Marks().size() + incoming);
            for (int b = 0; b < boxCount; ++b) {
                auto *box = boxes->Get_boxpos(b);
                const QString boxNumber = box->Get_boxnumber();
                auto *marks = box->Get_amclist();
                const int markCount = marks->Count();
                for (int m = 0; m < markCount; ++m) {
                    row->AddMark(marks->Get_amc(m), false, noDate, boxNumber);
                    // Set only when a mark is handed over, so a position with empty boxes leaves
                    // the flag unchanged.
                    row->WithMarks = true;
                }
            }
            // Reached only when the whole position was read; an exception above leaves it out of
            // the sum. Quantity 3 at price 12.50 adds 37.50.
            sum += Currency::fromDouble(row->Quantity * row->Price.toDouble());
        } catch (const std::exception &) {
            // one bad position does not stop the waybill
        }
    }
    // Rows without the Parsed flag are dropped, the others keeping their order. The erased objects
    // are destroyed, so byIdentity must not be used after this point.
    if (int(EGAISTTN.Rows.size()) != count)
        EGAISTTN.Rows.erase(std::remove_if(EGAISTTN.Rows.begin(), EGAISTTN.Rows.end(), [](const auto &r) { return !r->Parsed; }),
                            EGAISTTN.Rows.end());
    EGAISTTN.DocSumma = sum;
}

// Closing before the load releases whatever an earlier parse left open. The final Close has to
// follow ParseWayBill34, which reads through bindings of the loaded document.
void TEGAISXMLDataModule::ParseTTN3(TEGAISTTN &EGAISTTN)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(EGAISTTN.XML, TXMLDocKind::Received);
    ParseWayBill34(EGAISTTN, GetDocuments(&XMLDocument1)->Get_Document()->Get_WayBill_v3(), false);
    XMLDocument1.Close();
}

// Takes the same path as ParseTTN3 but passes true for WithBase, so BASE is read, and the
// transport's registration number when the binding offers it.
void TEGAISXMLDataModule::ParseTTN4(TEGAISTTN &EGAISTTN)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(EGAISTTN.XML, TXMLDocKind::Received);
    ParseWayBill34(EGAISTTN, GetDocuments(&XMLDocument1)->Get_Document()->Get_WayBill_v4(), true);
    XMLDocument1.Close();
}

// Rebuilds the rows from scratch instead of merging them as the waybill parsers do, so pointers to
// earlier rows of the notice become invalid here.
void TEGAISXMLDataModule::ParseInformB2(TEGAISInformB &EGAISInformB)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(EGAISInformB.XML, TXMLDocKind::Received);
    TXMLWayBillInformF2RegType_wbr2 *notice = GetDocuments(&XMLDocument1)->Get_Document()->Get_TTNInformF2Reg();
    TXMLHeader_wbr2 *header = notice->Get_Header();
    EGAISInformB.RegID = header->Get_WBRegId();
    TryReadDateTime(header->Get_WBDate(), EGAISInformB.DocDate);
    EGAISInformB.DocNum = header->Get_WBNUMBER();
    ParseContragent(EGAISInformB.Shipper, header->Get_Shipper());
    EGAISInformB.Rows.clear();
    TXMLContent_wbr2 *content = notice->Get_Content();
    for (int i = 0; i < content->Count(); ++i) {
        TXMLInformF2PositionType_wbr2 *position = content->Get_Position(i);
        auto row = std::make_unique<TEGAISRow>();
        row->Identity = position->Get_Identity();
        row->BRegID = position->Get_InformF2RegId();
        // Date only: a text with a time leaves the field as it was.
        const QDate date = QDate::fromString(position->Get_BottlingDate(), QStringLiteral("yyyy-MM-dd"));
        // Stored as local midnight: "2024-03-05" becomes 00:00 on 5 March 2024.
        if (date.isValid())
            row->BottlingDate = QDateTime(date, QTime(0, 0));
        EGAISInformB.Rows.push_back(std::move(row));
    }
    XMLDocument1.Close();
}

// Formats 1 and 2: the product block before the price, the Form A id under
// InformA (1) or InformF1 (2); no Form B id, no marks.
template <class Root> void TEGAISXMLDataModule::ParseWayBill12(TEGAISTTN &EGAISTTN, Root *WayBill, int Format)
{
    // The merge, clean-up and sum follow the same rules as in ParseWayBill34, so a change to one
    // of those rules has to be weighed for both.
    auto *header = WayBill->Get_Header();
    EGAISTTN.DocNum = header->Get_NUMBER();
    TryReadDateTime(header->Get_Date(), EGAISTTN.DocDate);
    ParseContragent(EGAISTTN.Shipper, header->Get_Shipper());
    ParseContragent(EGAISTTN.Consignee, header->Get_Consignee());
    try {
        EGAISTTN.LoadPoint = header->Get_Transport()->Get_TRAN_LOADPOINT();
        EGAISTTN.UnLoadPoint = header->Get_Transport()->Get_TRAN_UNLOADPOINT();
    } catch (const std::exception &) {
        // the transport block is optional to the exchange
    }
    Currency sum;
    auto *content = WayBill->Get_Content();
    const int count = content->Count();
    QHash<QString, TEGAISRow *> byIdentity;
    // Backwards again, so that the first of several rows with equal identities is the one found.
    for (auto it = EGAISTTN.Rows.rbegin(); it != EGAISTTN.Rows.rend(); ++it)
        byIdentity.insert((*it)->Identity, it->get());
    for (int i = 0; i < count; ++i) {
        try {
            auto *position = content->Get_Position(i);
            const QString identity = position->Get_Identity();
            TEGAISRow *row = byIdentity.value(identity);
            if (!row) {
                EGAISTTN.Rows.push_back(std::make_unique<TEGAISRow>());
                row = EGAISTTN.Rows.back().get();
                byIdentity.insert(identity, row);
            }
            row->Parsed = true;
            row->Order = i;
            row->Identity = identity;
            // The product block comes first, so an exception in it skips the price, the id and the
            // sum, whereas an unreadable number below still lets the id and the sum follow.
            ParceProduct(row->Product, position->Get_Product());
            // The document's UnitType is a fallback for format 1 only, used when the product still
            // has none after its block was parsed. Hence the test must stay after ParceProduct.
            if (Format == 1 && row->Product.UnitType.isEmpty())
                row->Product.UnitType = EGAISTTN.UnitType;
            try {
                row->Price = priceOf(position->Get_Price());
                row->Quantity = quantityOf(position->Get_Quantity());
            } catch (const BadNumber &) {
                // keeps what the row held
            }
            // The bound type decides here, not Format. The branch not taken is never instantiated,
            // so a binding needs just one of the two getters.
            if constexpr (requires { position->Get_InformA(); })
                row->ARegID = position->Get_InformA()->Get_RegId();
            else
                row->ARegID = position->Get_InformF1()->Get_RegId();
            // Uses the numbers the row holds now, which are earlier ones where the text could not
            // be read.
            sum += Currency::fromDouble(row->Quantity * row->Price.toDouble());
        } catch (const std::exception &) {
            // one bad position does not stop the waybill
        }
    }
    if (int(EGAISTTN.Rows.size()) != count)
        EGAISTTN.Rows.erase(std::remove_if(EGAISTTN.Rows.begin(), EGAISTTN.Rows.end(), [](const auto &r) { return !r->Parsed; }),
                            EGAISTTN.Rows.end());
    EGAISTTN.DocSumma = sum;
}

// Format 1 is what switches on the UnitType fallback in ParseWayBill12.
void TEGAISXMLDataModule::ParseTTN(TEGAISTTN &EGAISTTN)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(EGAISTTN.XML, TXMLDocKind::Received);
    ParseWayBill12(EGAISTTN, GetDocuments(&XMLDocument1)->Get_Document()->Get_WayBill(), 1);
    XMLDocument1.Close();
}

// Passing 2 leaves an empty unit type empty; where the Form A id is found follows from the bound
// type.
void TEGAISXMLDataModule::ParseTTN2(TEGAISTTN &EGAISTTN)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(EGAISTTN.XML, TXMLDocKind::Received);
    ParseWayBill12(EGAISTTN, GetDocuments(&XMLDocument1)->Get_Document()->Get_WayBill_v2(), 2);
    XMLDocument1.Close();
}

// Reads the same header fields as ParseInformB2, but a row gets only its Identity and Form B id.
// BottlingDate therefore keeps the default of a new row.
void TEGAISXMLDataModule::ParseInformB(TEGAISInformB &EGAISInformB)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(EGAISInformB.XML, TXMLDocKind::Received);
    TXMLWayBillInformBRegType_wbr *notice = GetDocuments(&XMLDocument1)->Get_Document()->Get_TTNInformBReg();
    TXMLHeader_wbr *header = notice->Get_Header();
    EGAISInformB.RegID = header->Get_WBRegId();
    TryReadDateTime(header->Get_WBDate(), EGAISInformB.DocDate);
    EGAISInformB.DocNum = header->Get_WBNUMBER();
    ParseContragent(EGAISInformB.Shipper, header->Get_Shipper());
    EGAISInformB.Rows.clear();
    TXMLContent_wbr *content = notice->Get_Content();
    for (int i = 0; i < content->Count(); ++i) {
        TXMLInformBPositionType_wbr *position = content->Get_Position(i);
        auto row = std::make_unique<TEGAISRow>();
        row->Identity = position->Get_Identity();
        row->BRegID = position->Get_InformBRegId();
        EGAISInformB.Rows.push_back(std::move(row));
    }
    XMLDocument1.Close();
}

// Only the registration id is taken from the history; the other fields of aDoc stay as they were.
void TEGAISXMLDataModule::ParseTTNHistoryF2Reg(TEGAISDOC &aDoc)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(aDoc.XML, TXMLDocKind::Received);
    aDoc.RegID = GetDocuments(&XMLDocument1)->Get_Document()->Get_TTNHistoryF2Reg()->Get_Header()->Get_WBRegId();
    XMLDocument1.Close();
}
