#include "edi/editables.h"

#include "core/db/connection.h"
#include "core/log.h"
#include "core/settings/options.h"

#include <exception>

namespace {

using db::KeyKind;
using db::sqltype::Bool;
using db::sqltype::Integer;
using db::sqltype::Money;
using db::sqltype::Real;
using db::sqltype::Text;
using db::sqltype::Timestamp;
template <class R>
using C = db::Column<R>;
using D = db::ColumnDef;

// Written as the first layouts spelled them.
constexpr db::SqlType UpperText{"TEXT", "TEXT"};
constexpr db::SqlType UpperReal{"REAL", "double precision"};
constexpr db::SqlType MixedInteger{"Integer", "Integer"};

// The layout that added DocStatusName, EDIOperator and UnLoadPoint.
constexpr int Layout2 = 2;

template <class R, class E, E (*Of)(int)>
C<R> enumColumn(const char *name, E R::*member)
{
    return C<R>(
        name, Integer, [member](const R &r) { return db::Value(int(r.*member)); },
        [member](R &r, const db::Value &v) { r.*member = Of(v.toInt()); });
}

TEDIPacketType packetTypeOf(int v) { return v == int(edtOutgoing) ? edtOutgoing : edtIncomming; }

const db::Table<TEDIPacket> packetsTable("EDIPackets", {
    C<TEDIPacket>("Cod", Integer, &TEDIPacket::Cod).key(KeyKind::Serial),
    C<TEDIPacket>("id", Text, &TEDIPacket::id).index("indEDIPacketsID"),
    C<TEDIPacket>("INN", Text, &TEDIPacket::INN).index("indEDIPacketsINN"),
    C<TEDIPacket>("created_at", Timestamp, &TEDIPacket::created_at),
    C<TEDIPacket>("DocNumber", Text, &TEDIPacket::DocNumber),
    C<TEDIPacket>("DocDate", Timestamp, &TEDIPacket::DocDate).index("indEDIPacketsDocDate"),
    C<TEDIPacket>("group_id", Text, &TEDIPacket::group_id),
    enumColumn<TEDIPacket, TEDIDocStatus, EDIDocStatusOf>("DocStatus", &TEDIPacket::DocStatus)
        .index("indEDIPacketsDocStatus"),
    C<TEDIPacket>("DocStatusName", UpperText, &TEDIPacket::DocStatusName).since(Layout2),
    C<TEDIPacket>("total_price", Money, &TEDIPacket::total_price),
    C<TEDIPacket>("total_vat_amount", Money, &TEDIPacket::total_vat_amount),
    enumColumn<TEDIPacket, TEDIDocType, EDIDocTypeOf>("DocType", &TEDIPacket::DocType).index("indEDIPacketsDocType"),
    enumColumn<TEDIPacket, TEDIPacketType, packetTypeOf>("PacketType", &TEDIPacket::PacketType),
    C<TEDIPacket>("create_time_stamp", Timestamp),
    C<TEDIPacket>("export_time_stamp", Timestamp, &TEDIPacket::modified_at),
    C<TEDIPacket>("product_group", Integer, &TEDIPacket::product_group),
    C<TEDIPacket>("Content", Text, &TEDIPacket::Content),
    // INN and UnLoadPoint are the caller's: a load leaves them as they were.
    C<TEDIPacket>(
        "UnLoadPoint", Text, [](const TEDIPacket &p) { return db::Value(p.UnLoadPoint); },
        [](TEDIPacket &, const db::Value &) {})
        .since(Layout2),
    C<TEDIPacket>(
        "ContragentCod", Integer, [](const TEDIPacket &p) { return db::Value(p.Contragent.Cod); },
        [](TEDIPacket &p, const db::Value &v) { p.Contragent.Cod = v.toInt(); }),
    enumColumn<TEDIPacket, TEDIOperator, EDIOperatorOf>("EDIOperator", &TEDIPacket::EDIOperator)
        .since(Layout2)
        .index("indEDIPacketsEDIOperator"),
});

const db::Table<TEDIDoc> docsTable("EDIDocs", {
    C<TEDIDoc>("Cod", Integer, &TEDIDoc::Cod).key(KeyKind::Serial),
    C<TEDIDoc>("id", Text, &TEDIDoc::id).index("indEDIDocsID"),
    C<TEDIDoc>("INN", Text, &TEDIDoc::INN).index("indEDIDocsINN"),
    C<TEDIDoc>("PacketID", UpperText, &TEDIDoc::PacketID).index("indEDIDocsPacketID"),
    C<TEDIDoc>("created_at", Timestamp, &TEDIDoc::created_at),
    C<TEDIDoc>("DocNumber", Text, &TEDIDoc::DocNumber),
    C<TEDIDoc>("DocDate", Timestamp, &TEDIDoc::DocDate).index("indEDIDocsDocDate"),
    C<TEDIDoc>("processed_at", Timestamp, &TEDIDoc::processed_at),
    enumColumn<TEDIDoc, TEDIDocStatus, EDIDocStatusOf>("DocStatus", &TEDIDoc::DocStatus).index("indEDIDocsDocStatus"),
    C<TEDIDoc>("total_price", Money, &TEDIDoc::total_price),
    C<TEDIDoc>("total_vat_amount", Money, &TEDIDoc::total_vat_amount),
    C<TEDIDoc>("Content", Text, &TEDIDoc::Content),
    enumColumn<TEDIDoc, TEDIDocType, EDIDocTypeOf>("DocType", &TEDIDoc::DocType).index("indEDIDocsDocType"),
});

const db::TableDef ttnTable("EDITTN", {
    D("Cod", Integer).key(KeyKind::Serial),
    D("INN", Text).index("indEDITTNINN"),
    D("TTNNum", Text),
    D("TTNDate", Timestamp).index("indEDITTNDate"),
    D("ID", Text).index("indEDITTNID"),
    D("ContragentCod", Integer).index("indEDITTNContragentCod"),
    D("RowCount", Integer),
    D("Summa", Money),
    D("StatusCod", Integer).index("indEDITTNStatusCod"),
    D("Accepted", Bool),
    D("Notes", Text),
});

const db::TableDef ttnRowsTable("EDITTNRows", {
    D("Cod", Integer).key(KeyKind::Serial),
    D("TTNCod", Integer).index("indEDITTNRowsTTNCod"),
    D("ProductCod", Integer).index("indEDITTNRowsProductCod"),
    D("RowNum", MixedInteger).index("indEDITTNRowsRowNum"),
    D("Price", UpperReal),
    D("Quantity", UpperReal),
    D("RealCount", UpperReal),
    D("Checked", Bool),
});

const db::TableDef ttnMarksTable("EDITTNMarks", {
    D("RowCod", Integer).index("indEDITTNMarksRowCod"),
    D("Checked", Bool),
    D("Mark", UpperText).index("indEDITTNMarksMark"),
});

} // namespace

const db::Table<TEDIPacket> &EDIPacketsTable() { return packetsTable; }
const db::Table<TEDIDoc> &EDIDocsTable() { return docsTable; }
const db::TableDef &EDITTNTable() { return ttnTable; }
const db::TableDef &EDITTNRowsTable() { return ttnRowsTable; }
const db::TableDef &EDITTNMarksTable() { return ttnMarksTable; }

const std::vector<const db::TableDef *> &EDITables()
{
    static const std::vector<const db::TableDef *> tables{&docsTable, &packetsTable, &ttnTable, &ttnRowsTable,
                                                          &ttnMarksTable};
    return tables;
}

void CreateEDITables(db::Connection &connection)
{
    const bool upgrade = !Options || Options->LastVersionCod() != EDIVersionCod;
    for (const db::TableDef *table : EDITables()) {
        try {
            table->create(connection, upgrade);
        } catch (const std::exception &e) {
            Log().Error(QStringLiteral("%1: %2").arg(QLatin1String(table->name()), QString::fromUtf8(e.what())),
                        QStringLiteral("CreateEDITables"));
        }
    }
}
