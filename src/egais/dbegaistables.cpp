/*
 * Declares the EGAIS tables as constant column lists and creates or upgrades them on a connection.
 * Small helpers build the recurring columns, the definitions are gathered by address in one list,
 * and the creator walks that list, handing each definition the same upgrade flag. Tables refer to
 * one another through plain integer columns that hold another table's Cod. The definitions state
 * no foreign keys, so the code that writes the rows has to keep those links right.
 */
#include "egais/dbegaistables.h"

#include "core/db/connection.h"
#include "core/db/error.h"
#include "core/log.h"
#include "core/settings/options.h"

#include <exception>

namespace {

using db::KeyKind;
using D = db::ColumnDef;

constexpr db::SqlType Integer = db::sqltype::Integer;
constexpr db::SqlType Text = db::sqltype::Text;
// Each pair holds one spelling per database engine, the second for PostgreSQL, as double precision
// and numeric(19,4) below show. UText is spelled alike in both, while Text takes its spelling from
// the core.
constexpr db::SqlType UText{"TEXT", "TEXT"};
constexpr db::SqlType Real{"REAL", "double precision"};
// The money columns: "money" would read back as "$1,234.57" on PostgreSQL.
constexpr db::SqlType Money{"money", "numeric(19,4)"};
constexpr db::SqlType Date{"DATE", "DATE"};
constexpr db::SqlType Timestamp = db::sqltype::Timestamp;
constexpr db::SqlType Bool = db::sqltype::Bool;

// A serial key is numbered by the database, so an insert leaves Cod out and asks for it
// afterwards, as SaveTTN does with GetLastRowID. Tables without this column are reached through
// others, TTNMarks for example by RowCod and Mark.
constexpr D key() { return D("Cod", Integer).key(KeyKind::Serial); }
// An upgrade column: added one by one to databases of older builds.
constexpr D up(D c) { return c.since(1); }

// TTNRows.ProductCod holds a Cod from here. Capacity and AlcVolume are text, so sorting or
// comparing them in SQL goes by characters: "10" comes before "9".
const db::TableDef egaisProducts("EGAISProducts", {
    key(),
    D("AlcCod", Text).index("indEGAISProductsAlcCod"),
    up(D("UnitType", Text)),
    D("ProductVCode", Text),
    up(D("ShortName", Text)),
    D("FullName", Text).index("indEGAISProductsFullName"),
    D("Capacity", Text),
    D("AlcVolume", Text),
    D("ProducerCod", Integer).index("indEGAISProductsProducerCod"),
    up(D("PriceZak", Real)),
    up(D("Price", Real)),
    up(D("ImporterCod", Integer)),
});

// TTN.ShipperCod holds a Cod from here, and the waybill list takes ShortName, INN and KPP through
// it. INN and KPP are text, which keeps leading zeros.
const db::TableDef egaisContragents("EGAISContragents", {
    key(),
    up(D("ContragentType", Integer)),
    D("ClientRegId", Text).index("indContragentsClientRegId"),
    D("FullName", Text).index("indContragentsFullName"),
    D("ShortName", Text),
    D("INN", Text).index("indContragentsINN"),
    D("KPP", Text),
    up(D("State", Text)),
    up(D("VersionWB", Text)),
    D("AdresCountry", Text),
    D("AdresRegionCode", Text),
    D("AdresDescription", Text),
});

const db::TableDef rests("Rests", {
    key(),
    D("FSRARID", Text).index("indRestsFSRARID"),
    D("ProductCod", Integer).index("indRestsProductCod"),
    up(D("RestsDate", Date).index("indRestsRestsDate")),
    D("Registr", Integer).index("indRestsRegistr"),
    D("FormARegID", UText),
    D("FormBRegID", UText).index("indRestsFormBRegID"),
    D("Quantity", Real),
});

const db::TableDef egaisDocRows("EGAISDocRows", {
    key(),
    D("DocCod", Integer).index("indEGAISDocRowsDocCod"),
    D("ProductCod", Integer).index("indEGAISDocRowsProductCod"),
    D("Price", Money),
    D("Quantity", Real),
    D("FormARegID", UText),
    D("FormBRegID", UText).index("indEGAISDocRowsFormBRegID"),
});

const db::TableDef egaisDocMarks("EGAISDocMarks", {
    D("RowCod", Integer).index("indEGAISDocMarksRowCod"),
    D("Mark", UText).index("indEGAISDocMarksMark"),
});

// TTNCod has two meanings. For DocType 0 it is the Cod of the document's TTN row; for DocType 8 a
// value of 1 marks a notice already matched to a waybill, while 0 or NULL leaves it open. Parsed
// counts as unset both when NULL and when false, so queries have to test for both.
const db::TableDef docs("Docs", {
    key(),
    D("FSRARID", Text).index("indDocsFSRARID"),
    D("DocDate", Timestamp).index("indDocsDocDate"),
    up(D("DocNumber", Text)),
    D("DocType", Integer).index("indDocsDocType"),
    D("Adres", Text).index("indDocsAdres"),
    D("replyId", Text).index("indDocsreplyId"),
    D("TTNCod", Integer).index("indDocsTTNCod"),
    D("RegID", Text).index("indDocsRegID"),
    up(D("Parsed", Bool).index("indDocsParsed")),
    up(D("SendedOffice", Bool).index("indDocsSendedOffice")),
    up(D("Comment", Text)),
    up(D("TaskID", Text).index("indDocsTaskId")),
    D("XML", UText),
});

const db::TableDef party("Party", {
    D("ProductCod", Integer).index("indPartyProductCod"),
    D("FormARegID", UText),
    D("FormBRegID", UText).index("indPartyFormBRegID"),
    D("NotMarked", Bool).index("indPartyNotMarked"),
    up(D("BottlingDate", Timestamp)),
    up(D("EGAISFixNumber", UText)),
    up(D("EGAISFixDate", Timestamp)),
    up(D("OriginalTTNNumber", UText)),
    up(D("OriginalTTNDate", Timestamp)),
    D("UpdateDate", Timestamp).index("indPartyUpdateDate"),
});

const db::TableDef marks("Marks", {
    up(D("Status", Integer).index("indMarksStatus")),
    D("FormBRegID", UText).index("indMarksFormBRegID"),
    up(D("AlcCod", UText)),
    up(D("BoxID", UText)),
    D("Mark", UText).index("indMarksMark"),
});

// SaveTTN finds a waybill by FSRARID and RegID together. No unique index enforces that pair, so
// readers order by Cod and take the first row. EGAISStatusCod 2 takes a waybill out of the
// UpdateTTNStatus pass.
const db::TableDef ttn("TTN", {
    key(),
    D("FSRARID", Text).index("indTTNFSRARID"),
    D("TTNNum", Text),
    D("TTNDate", Timestamp).index("indTTNDate"),
    D("RegID", Text).index("indTTNRegID"),
    up(D("ShipperCod", Integer).index("indTTNShipperCod")),
    D("RowCount", Integer),
    D("Summa", Money),
    D("StatusCod", Integer).index("indTTNStatusCod"),
    up(D("EGAISStatusCod", Integer).index("indTTNEGAISStatusCod")),
    up(D("LoadPoint", Text)),
    up(D("UnLoadPoint", Text)),
    D("Accepted", Bool),
    up(D("TTNSendedOffice", Bool)),
    D("Notes", Text),
});

// Identity pairs a stored row with the document's row within one TTNCod, and RowNum keeps the
// document's order. RealCount is -1 or NULL while no real quantity is stored; both load as -1,
// which keeps them apart from a real count of 0.
const db::TableDef ttnRows("TTNRows", {
    key(),
    D("TTNCod", Integer).index("indTTNRowsTTNCod"),
    up(D("ProductCod", Integer).index("indTTNRowsProductCod")),
    up(D("Identity", UText).index("indTTNRowsIdentity")),
    D("RowNum", Integer).index("indTTNRowsRowNum"),
    up(D("Price", Money)),
    up(D("Quantity", Real)),
    D("RealCount", Real),
    up(D("Decalitres", Real)),
    up(D("FormARegID", UText)),
    up(D("FormBRegID", UText).index("indTTNRowsFormBRegID")),
    D("Checked", Bool),
});

// RowCod holds TTNRows.Cod. The FormARegID and FormBRegID here are copies of the row's own values,
// so a change to the row has to be carried over to its marks, which SaveTTNRowMarks does.
const db::TableDef ttnMarks("TTNMarks", {
    D("RowCod", Integer).index("indTTNMarksRowCod"),
    D("Checked", Bool),
    D("FormARegID", UText),
    D("FormBRegID", UText).index("indTTNMarksFormBRegID"),
    D("Mark", UText).index("indTTNMarksMark"),
});

const db::TableDef docsQueue("DocsQueue", {
    key(),
    D("FSRARID", Text).index("indDocsQueueFSRARID"),
    D("DocType", Integer).index("indDocsQueueDocType"),
    up(D("RegID", Text).index("indDocsQueueRegID")),
    up(D("Comment", Text)),
    up(D("TaskID", Text)),
    D("TryCount", Integer),
    up(D("TransferFromShopSended", Bool).index("indDocsQueueTransferFromShopSended")),
    D("XML", UText),
});

const db::TableDef invent("Invent", {
    key(),
    D("FSRARID", Text).index("indInventFSRARID"),
    up(D("DocNum", Text)),
    D("DocDate", Timestamp).index("indInventDocDate"),
    up(D("APCode", Text)),
    up(D("InvertFilter", Bool)),
    up(D("WeightFilter", Integer)),
    up(D("ActWriteOffSended", Bool)),
    up(D("ActChargeOnSended", Bool)),
    up(D("Accepted", Bool).index("indInventAccepted")),
    up(D("ActWriteOffCod", Integer)),
    up(D("ActChargeOnCod", Integer)),
    up(D("ActWriteOffReg1Sended", Bool)),
    up(D("ActWriteOffReg1Cod", Integer)),
    up(D("QueryBotlingDate", Bool)),
    D("Notes", Text),
});

const db::TableDef inventRows("InventRows", {
    key(),
    D("InventCod", Integer).index("indInventRowsInventCod"),
    D("ProductCod", Integer).index("indInventRowsProductCod"),
    D("Count", Real),
    up(D("Registr", Integer).index("indInventRowsRegistr")),
    up(D("FormBRegId", UText).index("indInventRowsFormBRegId")),
    D("RealCount", Real),
    D("Checked", Bool),
});

const db::TableDef inventMarks("InventMarks", {
    key(),
    D("InventCod", Integer).index("indInventMarksInventCod"),
    up(D("RowCod", Integer).index("indInventMarksRowCod")),
    up(D("BotlingDate", Timestamp)),
    D("Mark", Text).index("indInventMarksMark"),
});

const db::TableDef inventMovements("EGAISInventMovements", {
    key(),
    D("InventCod", Integer).index("indEGAISInventMovementsInventCod"),
    D("ProductToWriteOffCod", Integer),
    D("ProductToChargeOnCod", Integer),
    D("ActWriteOffCod", Integer),
    D("ActChargeOnCod", Integer),
    D("Quantity", Real),
});

const db::TableDef utm("UTM", {
    key(),
    D("Name", Text).index("indUTMName"),
    D("Host", Text).index("indUTMHost"),
    D("Port", Integer),
});

const db::TableDef queryBarcodes("QueryBarcodes", {
    key(),
    D("FSRARID", Text).index("indQueryBarcodesFSRARID"),
    D("DocNum", Text),
    D("DocDate", Timestamp).index("indQueryBarcodesDocDate"),
    D("MarkType", Text),
    D("Rank", Text),
    D("Number", Text),
    D("ReplyId", Text).index("indQueryBarcodesReplyId"),
    D("Result", Text),
    D("Barcode", Text),
});

const db::TableDef whiteFSRARID("WhiteFSRARID", {
    key(),
    D("PartnerCod", Text),
    D("UserCod", Text),
    D("FSRARID", Text).index("indWhiteFSRARIDFSRARID"),
    up(D("INN", Text).index("indWhiteFSRARIDINN")),
    up(D("AutoAccept", Bool)),
    up(D("AutoAcceptDays", Integer)),
    D("objectId", Text),
});

// A table defined above is created only if it is listed here. The pointers stay valid for the
// whole run because the definitions have static storage, and the creator also relies on them to
// recognise a single table by its address.
const std::vector<const db::TableDef *> tables{
    &egaisProducts, &egaisContragents, &rests,     &egaisDocRows, &egaisDocMarks, &docs,          &party,
    &marks,         &ttn,              &ttnRows,   &ttnMarks,     &docsQueue,     &invent,        &inventRows,
    &inventMarks,   &inventMovements,  &utm,       &queryBarcodes, &whiteFSRARID,
};

// Takes the message of a database error as the QString it already is; the text of other exceptions
// is read as UTF-8.
QString errorText(const std::exception &e)
{
    if (const auto *dbe = dynamic_cast<const db::Error *>(&e))
        return dbe->message();
    return QString::fromUtf8(e.what());
}

} // namespace

const std::vector<const db::TableDef *> &EGAISTables()
{
    return tables;
}

// Can be run at each start. It does not store the new version code itself, so the upgrade columns
// are tried again on each call until LastVersionCod returns the build's number.
void CreateEGAISTables(db::Connection &connection)
{
    // Starts as true so that a version that cannot be read leads to an upgrade attempt, not to
    // missing columns.
    bool upgrade = true;
    try {
        // The test is for inequality, not for an older number: with a build code of 206, both 205
        // and 207 give true, and only 206 gives false.
        upgrade = Options->LastVersionCod() != EGAISVersionCod;
    } catch (const std::exception &e) {
        Log().Error(errorText(e), QStringLiteral("CreateEGAISTables"));
    }
    for (const db::TableDef *table : tables) {
        try {
            // Has to come before the extra index below, which needs the table and its columns. If
            // it throws, that index is skipped too and the loop moves to the next table.
            table->create(connection, upgrade);
            // The one index of several columns.
            if (table == &queryBarcodes)
                connection.execScript(QStringLiteral(
                    "create index if not exists indQueryBarcodesFind on QueryBarcodes(FSRARID, MarkType, Rank, Number);"));
        } catch (const std::exception &e) {
            // Silently skipped tables were found only by the queries failing later.
            Log().Error(QLatin1String(table->name()) + QStringLiteral(": ") + errorText(e),
                        QStringLiteral("CreateEGAISTables"));
        }
    }
}
