// Outgoing waybills and waybill acts.
#include "egais/egaisxmldatamodule.h"

#include "core/settings/deployment.h"
#include "core/settings/options.h"
#include "egais/bindings/actttnsingle.h"
#include "egais/bindings/actttnsingle_v2.h"
#include "egais/bindings/actttnsingle_v3.h"
#include "egais/bindings/actttnsingle_v4.h"
#include "egais/bindings/ttnsingle.h"
#include "egais/bindings/ttnsingle_v2.h"
#include "egais/bindings/ttnsingle_v3.h"
#include "egais/bindings/ttnsingle_v4.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "egais/egaisdocs.h"

#include <cmath>

// Rounds to four decimals and prints without trailing zeros: 1.23456 becomes 12346 / 10000 and
// gives "1.2346", while 2.5 stays "2.5". The smallest non-zero result, 0.0001, still prints in
// plain notation, because 'g' switches to an exponent only below that.
QString TEGAISXMLDataModule::QuantityQ4(double Value)
{
    const double rounded = std::round(Value * 10000.0) / 10000.0;
    QString text = QString::number(rounded, 'g', 15);
    // A tiny negative value such as -0.00001 rounds to negative zero, which can print with its
    // sign; the text is normalised to "0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

// Same rounding, but with exactly four decimals in the text: 2.5 gives "2.5000".
QString TEGAISXMLDataModule::QuantityF4(double Value)
{
    return QString::number(std::round(Value * 10000.0) / 10000.0, 'f', 4);
}

// Builds a format 4 waybill. The header is filled here and not by the helper for formats 1 to 3,
// as this format also sets the transport details. No position is guarded, so an exception from a
// product or partner leaves the method before EndBuild and no text is returned.
QString TEGAISXMLDataModule::CreateTTN4(const QString &FSRARID, const TEGAISTTN &aTTN)
{
    TXMLWayBillType_v4_wb4 *root = BeginBuild(QStringLiteral("CreateTTN4"), FSRARID)->Get_Document()->Get_WayBill_v4();
    root->Set_Identity(NewGUID());
    TXMLHeader_wb4 *header = root->Get_Header();
    header->Set_NUMBER(aTTN.DocNum);
    header->Set_Date(DateText(aTTN.DocDate));
    // The shipping date is read back from the element just written, so both dates have the same
    // text. Date must be set first.
    header->Set_ShippingDate(header->Get_Date());
    header->Set_Type(aTTN.Type_);
    header->Set_Note(aTTN.Notes);
    unParceContragent(aTTN.Shipper, header->Get_Shipper());
    unParceContragent(aTTN.Consignee, header->Get_Consignee());
    TXMLTransportType_wb4 *transport = header->Get_Transport();
    transport->Set_ChangeOwnership(QStringLiteral("IsChange"));
    transport->Set_TRAN_TYPE(QStringLiteral("413"));
    transport->Set_TRANSPORT_TYPE(aTTN.TRANSPORT_TYPE);
    transport->Set_TRANSPORT_REGNUMBER(aTTN.TRANSPORT_REGNUMBER);
    transport->Set_TRAN_LOADPOINT(aTTN.Shipper.AdresDescription);
    transport->Set_TRAN_UNLOADPOINT(aTTN.Consignee.AdresDescription);
    TXMLContent_wb4 *content = root->Get_Content();
    for (size_t i = 0; i < aTTN.Rows.size(); ++i) {
        const TEGAISRow &row = *aTTN.Rows[i];
        // Rows with no quantity to ship are skipped before Add, so they leave no empty position
        // behind.
        if (row.Quantity <= 0)
            continue;
        TXMLPositionType_wb4 *position = content->Add();
        unParceProduct(row.Product, position->Get_Product());
        // The identity comes from the row's place in aTTN.Rows, not from the count of written
        // positions. With quantities 5, 0 and 3, the positions get identities 1 and 3.
        position->Set_Identity(QString::number(i + 1));
        position->Set_Price(row.Price.toPlainString());
        position->Set_Quantity(QuantityQ4(row.Quantity));
        position->Set_FARegId(row.ARegID);
        position->Get_InformF2()->Set_F2RegId(row.BRegID);
        // The mark list is created only for rows that have marks, so unmarked products carry no
        // empty one. All of a row's marks go into a single list.
        if (!row.Marks().empty()) {
            TXMLAMCforDocType_cev *marks = position->Get_InformF2()->Get_MarkInfo()->Add()->Get_amclist();
            for (const auto &mark : row.Marks())
                marks->Add(mark->Mark);
        }
    }
    return EndBuild();
}

// Replaces both dates in a ready waybill text. aXML is input and output, and is assigned only at
// the end, so an exception earlier leaves the caller's text unchanged.
void TEGAISXMLDataModule::SetTTNXMLDate(const QDateTime &aDate, QString &aXML)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(aXML, TXMLDocKind::Built);
    TXMLDocBody *body = GetDocuments(&XMLDocument1)->Get_Document();
    const QString date = DateText(aDate);
    // The format is recognised by the schema name occurring anywhere in the text. Whatever lacks
    // it is handled as format 3, so this method must not be given waybills of formats 1 or 2.
    if (aXML.contains(QLatin1String("TTNSingle_v4"))) {
        TXMLHeader_wb4 *header = body->Get_WayBill_v4()->Get_Header();
        header->Set_Date(date);
        header->Set_ShippingDate(date);
    } else {
        TXMLHeader_wb3 *header = body->Get_WayBill_v3()->Get_Header();
        header->Set_Date(date);
        header->Set_ShippingDate(date);
    }
    aXML = EndBuild();
}

// Common content of acts in formats 2 to 4; Act's own binding types supply the header and
// positions. The caller must have begun the build and must end it. Three outcomes are possible: a
// rejection, a plain acceptance, or an acceptance with differences, and only the last lists
// positions.
template <class Act> void TEGAISXMLDataModule::FillAct(Act *act, const TEGAISTTN &EGAISTTN, bool Accept, bool WithMarks)
{
    auto *header = act->Get_Header();
    // The act's number is shown, not taken: the counter stays.
    header->Set_ACTNUMBER(QString::number(Options->LastActNumber() + 1));
    header->Set_ActDate(DateText(Now()));
    header->Set_WBRegId(EGAISTTN.RegID);
    header->Set_Note(EGAISTTN.Notes + QStringLiteral(" (МИРВАЛТ:ЕГАИС ")
                     + TDeployment::Value(QStringLiteral("LINKS"), QStringLiteral("ProgramSite")) + QLatin1Char(')'));
    const bool changes = EGAISTTN.HasChanges();
    // A rejection ignores any edited quantities: with Accept false the act says "Rejected" and has
    // no content, even if HasChanges is true.
    if (Accept && changes) {
        header->Set_IsAccept(QStringLiteral("Differences"));
        auto *content = act->Get_Content();
        // Once there are differences, all rows are listed, the unchanged ones too, with their
        // waybill quantity.
        for (const auto &row : EGAISTTN.Rows) {
            auto *position = content->Add();
            position->Set_Identity(row->Identity);
            position->Set_InformF2RegId(row->BRegID);
            // Q4, not one decimal: the act reports what was not received.
            if (row->RealQuantity >= 0 && row->RealQuantity != row->Quantity) {
                position->Set_RealQuantity(QuantityQ4(row->RealQuantity));
                // Removes the mark handling at compile time for position types without
                // Get_MarkInfo, so the template also compiles for those formats.
                if constexpr (requires { position->Get_MarkInfo(); }) {
                    if (WithMarks && row->Product.isMarked()) {
                        TXMLAMCforDocType_cev *marks = nullptr;
                        for (const auto &mark : row->Marks()) {
                            // Lists the marks that did not arrive. With three marks, two of them
                            // checked and RealQuantity 2, only the unchecked one is written. With
                            // RealQuantity 0 nothing was received, so all three are written,
                            // checked or not.
                            if (mark->Checked && row->RealQuantity != 0)
                                continue;
                            // The list is requested at the first mark to be written, so a row
                            // whose marks are all checked never asks for it.
                            if (!marks)
                                marks = position->Get_MarkInfo();
                            marks->Add(mark->Mark);
                        }
                    }
                }
            } else {
                position->Set_RealQuantity(QuantityQ4(row->Quantity));
            }
        }
    } else {
        header->Set_IsAccept(Accept ? QStringLiteral("Accepted") : QStringLiteral("Rejected"));
    }
}

// Format 4 adds a transport block after the common part, stating whether ownership changes. It
// follows Accept alone, so an acceptance with differences also says "IsChange".
QString TEGAISXMLDataModule::CreateTTNAct4(const QString &FSRARID, const TEGAISTTN &EGAISTTN, bool Accept)
{
    TXMLWayBillActType_v4_wa4 *act = BeginBuild(QStringLiteral("CreateTTNAct4"), FSRARID)->Get_Document()->Get_WayBillAct_v4();
    FillAct(act, EGAISTTN, Accept, true);
    act->Get_Transport()->Set_ChangeOwnership(Accept ? QStringLiteral("IsChange") : QStringLiteral("NotChange"));
    return EndBuild();
}

// BeginBuild runs while the argument is evaluated, so the document is open before FillAct starts,
// and EndBuild then takes the filled result.
QString TEGAISXMLDataModule::CreateTTNAct3(const QString &FSRARID, const TEGAISTTN &EGAISTTN, bool Accept)
{
    FillAct(BeginBuild(QStringLiteral("CreateTTNAct3"), FSRARID)->Get_Document()->Get_WayBillAct_v3(), EGAISTTN, Accept, true);
    return EndBuild();
}

// WithMarks is false, so this format reports differing quantities without listing marks.
QString TEGAISXMLDataModule::CreateTTNAct2(const QString &FSRARID, const TEGAISTTN &EGAISTTN, bool Accept)
{
    FillAct(BeginBuild(QStringLiteral("CreateTTNAct2"), FSRARID)->Get_Document()->Get_WayBillAct_v2(), EGAISTTN, Accept, false);
    return EndBuild();
}

// Format 1 does not use FillAct: its positions name the form id InformBRegId, and the act stays
// "Accepted" when quantities differ, with the differences shown only by the listed positions.
QString TEGAISXMLDataModule::CreateTTNAct(const QString &FSRARID, const TEGAISTTN &EGAISTTN, bool Accept)
{
    // The template's header is filled in place, in its own order.
    TXMLWayBillActType_wa *act = BeginBuild(QStringLiteral("CreateTTNAct"), FSRARID)->Get_Document()->Get_WayBillAct();
    TXMLHeader_wa *header = act->Get_Header();
    header->Set_ACTNUMBER(QString::number(Options->LastActNumber() + 1));
    header->Set_ActDate(DateText(Now()));
    header->Set_WBRegId(EGAISTTN.RegID);
    header->Set_Note(EGAISTTN.Notes + QStringLiteral(" (через МИРВАЛТ:ЕГАИС ")
                     + TDeployment::Value(QStringLiteral("LINKS"), QStringLiteral("ProgramSite")) + QLatin1Char(')'));
    header->Set_IsAccept(Accept ? QStringLiteral("Accepted") : QStringLiteral("Rejected"));
    // Positions are added only for an acceptance with changes; otherwise the content node is not
    // requested.
    if (Accept && EGAISTTN.HasChanges()) {
        TXMLContent_wa *content = act->Get_Content();
        for (const auto &row : EGAISTTN.Rows) {
            TXMLPositionType_wa *position = content->Add();
            position->Set_Identity(row->Identity);
            position->Set_InformBRegId(row->BRegID);
            // Same rule as in FillAct: a negative or equal actual quantity counts as unchanged,
            // and the waybill quantity is written.
            const bool changed = row->RealQuantity >= 0 && row->RealQuantity != row->Quantity;
            position->Set_RealQuantity(QuantityQ4(changed ? row->RealQuantity : row->Quantity));
        }
    }
    return EndBuild();
}

namespace {

// Formats 1 and 2 write every row; a failing position loses its later
// elements and the waybill goes on.
template <class Position, class Fill> void guardedPosition(Position *position, const TEGAISRow &row, size_t index, Fill fillProduct)
{
    try {
        fillProduct(position);
        position->Set_Identity(QString::number(index + 1));
        // The inner try keeps a price or quantity failure from reaching the outer one, which would
        // also lose the form ids below.
        try {
            position->Set_Price(row.Price.toPlainString());
            position->Set_Quantity(TEGAISXMLDataModule::QuantityQ4(row.Quantity));
        } catch (const std::exception &) {
            // the Form ids follow all the same
        }
        // Format 1 names its forms InformA and InformB, format 2 InformF1 and InformF2. The
        // binding type selects the branch at compile time, and only the selected one has to
        // compile.
        if constexpr (requires { position->Get_InformA(); }) {
            position->Get_InformA()->Set_RegId(row.ARegID);
            position->Get_InformB()->Get_InformBItem()->Set_BRegId(row.BRegID);
        } else {
            position->Get_InformF1()->Set_RegId(row.ARegID);
            position->Get_InformF2()->Get_InformF2Item()->Set_F2RegId(row.BRegID);
        }
    } catch (const std::exception &) {
        // the next position follows
    }
}

// The header of a waybill of formats 1 to 3: the same elements under each
// format's own binding types.
template <class Header>
void fillWayBillHeader(TEGAISXMLDataModule &module, Header *header, const TEGAISTTN &aTTN, bool withUnitType = false)
{
    header->Set_NUMBER(aTTN.DocNum);
    header->Set_Date(TEGAISXMLDataModule::DateText(aTTN.DocDate));
    header->Set_ShippingDate(header->Get_Date());
    header->Set_Type(aTTN.Type_);
    // Two conditions apply: the header type must have the setter, and the caller must ask for it.
    // A type that has the setter is therefore still left alone by default.
    if constexpr (requires { header->Set_UnitType(aTTN.UnitType); }) {
        if (withUnitType)   // format 1 only
            header->Set_UnitType(aTTN.UnitType);
    }
    header->Set_Note(aTTN.Notes);
    module.unParceContragent(aTTN.Shipper, header->Get_Shipper());
    module.unParceContragent(aTTN.Consignee, header->Get_Consignee());
    // Loading and unloading points are taken from the partners' address descriptions, the same
    // values written in their own blocks.
    header->Get_Transport()->Set_TRAN_LOADPOINT(aTTN.Shipper.AdresDescription);
    header->Get_Transport()->Set_TRAN_UNLOADPOINT(aTTN.Consignee.AdresDescription);
}

} // namespace

// Each call creates a new Identity, so building the same waybill twice gives two different
// documents.
QString TEGAISXMLDataModule::CreateTTN(const QString &FSRARID, const TEGAISTTN &aTTN)
{
    TXMLWayBillType_wb *root = BeginBuild(QStringLiteral("CreateTTN"), FSRARID)->Get_Document()->Get_WayBill();
    root->Set_Identity(NewGUID());
    TXMLHeader_wb *header = root->Get_Header();
    fillWayBillHeader(*this, header, aTTN, true);
    TXMLContent_wb *content = root->Get_Content();
    for (size_t i = 0; i < aTTN.Rows.size(); ++i) {
        const TEGAISRow &row = *aTTN.Rows[i];
        // Add runs before guardedPosition is entered, so each row gets its position. Rows with
        // zero quantity are written too, which keeps identities consecutive here.
        guardedPosition(content->Add(), row, i, [&](TXMLPositionType_wb *p) { unParceProduct(row.Product, p->Get_Product()); });
    }
    return EndBuild();
}

// Follows the format 1 path with its own binding types, and leaves the header's unit type unset.
QString TEGAISXMLDataModule::CreateTTN2(const QString &FSRARID, const TEGAISTTN &aTTN)
{
    TXMLWayBillType_v2_wb2 *root = BeginBuild(QStringLiteral("CreateTTN2"), FSRARID)->Get_Document()->Get_WayBill_v2();
    root->Set_Identity(NewGUID());
    TXMLHeader_wb2 *header = root->Get_Header();
    fillWayBillHeader(*this, header, aTTN);
    TXMLContent_wb2 *content = root->Get_Content();
    for (size_t i = 0; i < aTTN.Rows.size(); ++i) {
        const TEGAISRow &row = *aTTN.Rows[i];
        guardedPosition(content->Add(), row, i, [&](TXMLPositionType_wb2 *p) { unParceProduct(row.Product, p->Get_Product()); });
    }
    return EndBuild();
}

// Takes its header from the shared helper but its rows work as in format 4: there is no guard, so
// one failing product stops the build, and marks are included.
QString TEGAISXMLDataModule::CreateTTN3(const QString &FSRARID, const TEGAISTTN &aTTN)
{
    TXMLWayBillType_v3_wb3 *root = BeginBuild(QStringLiteral("CreateTTN3"), FSRARID)->Get_Document()->Get_WayBill_v3();
    root->Set_Identity(NewGUID());
    TXMLHeader_wb3 *header = root->Get_Header();
    fillWayBillHeader(*this, header, aTTN);
    TXMLContent_wb3 *content = root->Get_Content();
    for (size_t i = 0; i < aTTN.Rows.size(); ++i) {
        const TEGAISRow &row = *aTTN.Rows[i];
        // Skipped rows still advance i, so the identity keeps pointing to the row's place in
        // aTTN.Rows.
        if (row.Quantity <= 0)
            continue;
        TXMLPositionType_wb3 *position = content->Add();
        unParceProduct(row.Product, position->Get_Product());
        position->Set_Identity(QString::number(i + 1));
        position->Set_Price(row.Price.toPlainString());
        position->Set_Quantity(QuantityQ4(row.Quantity));
        position->Set_FARegId(row.ARegID);
        position->Get_InformF2()->Set_F2RegId(row.BRegID);
        if (!row.Marks().empty()) {
            TXMLAMCforDocType_cev *marks = position->Get_InformF2()->Get_MarkInfo()->Add()->Get_amclist();
            for (const auto &mark : row.Marks())
                marks->Add(mark->Mark);
        }
    }
    return EndBuild();
}
