/*
 * Describes the layout of the register database once and uses it both to create the tables and to
 * move objects in and out of them. A db::Table ties columns to the fields of a class, so it can
 * load and save that class as well; a db::TableDef gives the layout alone. CreateKassaTables
 * passes the whole list to db::createTables and afterwards builds the product search index, while
 * the accessors hand single tables to the rest of the program. The archive of marks stands outside
 * that list and is created by its own call.
 */
#include "catalog/kassatables.h"

#include "catalog/productsearch.h"
#include "core/db/connection.h"
#include "core/db/error.h"
#include "core/log.h"
#include "core/settings/options.h"

#include <exception>

namespace {

using db::KeyKind;
using db::sqltype::Bool;
using db::sqltype::Float;
using db::sqltype::Integer;
using db::sqltype::Real;
using db::sqltype::Text;
using db::sqltype::Timestamp;
// A column is tied to its object by a member pointer, or by a getter and a setter that may
// convert. A null setter means the value is written but not read back through the table; a column
// with neither, such as Products.UnitCod, belongs to the layout alone. An example of converting:
// Products stores SNO one higher than the field, so -1 goes in as 0 and 0 as 1, and the setter
// takes the 1 off again.
template <class R>
using C = db::Column<R>;
using D = db::ColumnDef;

// Spelled as the first layouts did; SQLite keeps the text of its tables.
constexpr db::SqlType UpperText{"TEXT", "TEXT"};
// In PostgreSQL "real" has only four bytes; "double precision" has the eight bytes that REAL has
// in SQLite, so both engines keep the same digits.
constexpr db::SqlType UpperReal{"REAL", "double precision"};

// A stored number outside the enum's range is read as mtNotMarked, so no invalid enum value
// reaches the product. A new type added after mtAltTobacco needs this upper bound moved, or it
// would be read back as not marked.
TMarkedTypes markedType(int v)
{
    return v >= mtNotMarked && v <= mtAltTobacco ? TMarkedTypes(v) : mtNotMarked;
}

// One line per column: name, type, the layout version that added it (newer
// columns are added to older databases newest first), key, index.
const db::Table<TProduct> productsTable("Products", {
    C<TProduct>("Cod", Integer, &TProduct::Cod).key(KeyKind::Serial).tags(ProductGroupColumns),
    C<TProduct>("ExtCod", Text, &TProduct::ExtCod).since(7).index("indProductsExtCod").tags(ProductGroupColumns),
    C<TProduct>("ExchangeCod", Text, &TProduct::ExchangeCod).since(13).index("indProductsExchangeCod").tags(ProductGroupColumns),
    C<TProduct>("ShortName", Text, &TProduct::ShortName).index("indProductsShortName").tags(ProductGroupColumns),
    C<TProduct>("FullName", Text, &TProduct::FullName).tags(ProductGroupColumns),
    C<TProduct>("AlcCode", Text, [](const TProduct &) { return db::Value(QString()); },   // the codes live in ProductsAlcCodes
                [](TProduct &p, const db::Value &v) { p.fAlcCode = v.toString(); }).since(20),
    C<TProduct>("ProductVCode", Text, &TProduct::ProductVCode),
    C<TProduct>("Capacity", Text, &TProduct::Capacity),
    C<TProduct>("AlcVolume", Text, &TProduct::AlcVolume),
    C<TProduct>("MinPrice", Real, &TProduct::MinPrice).since(19),
    C<TProduct>("Price", Real, &TProduct::Price).index("indProductsPrice"),
    C<TProduct>("NoAM", Bool, &TProduct::fNoAM),
    C<TProduct>("NotAlc", Bool, &TProduct::fNotAlc),
    C<TProduct>("Department", Integer, &TProduct::Department).since(4).index("indProductsDepartment"),
    C<TProduct>("Tara", Real, &TProduct::Tara).since(3),
    C<TProduct>("OpenBottleQuantity", Real, &TProduct::OpenBottleQuantity).since(9),
    C<TProduct>("Hot", Bool, &TProduct::Hot).since(2).index("indProductsHot"),
    C<TProduct>("ZeroPrice", Bool, &TProduct::ZeroPrice).since(15),
    C<TProduct>("DontCheckRests", Bool, &TProduct::DontCheckRests).since(18).tags(ProductGroupColumns),
    C<TProduct>("FreeName", Bool, &TProduct::FreeName).since(14),
    C<TProduct>("GroupCod", Integer, &TProduct::GroupCod).since(17).index("indProductsGroupCod").tags(ProductGroupColumns),
    C<TProduct>("itsGroup", Bool, &TProduct::itsGroup).since(16).tags(ProductGroupColumns),
    C<TProduct>("Nalog", Integer, &TProduct::Nalog).since(6),
    C<TProduct>("LastEditDate", Timestamp, &TProduct::LastEditDate).since(1).tags(ProductGroupColumns),
    C<TProduct>("FreePrice", Bool, &TProduct::FreePrice).since(8).tags(ProductGroupColumns),
    C<TProduct>("RestrictDiscount", Bool, &TProduct::RestrictDiscount).since(10).tags(ProductGroupColumns),
    C<TProduct>("ObjectId", Text, &TProduct::ObjectId).since(12).index("indProductsObjectId").tags(ProductGroupColumns),
    C<TProduct>("Deleted", Bool, &TProduct::Deleted).since(11).index("indProductsDeleted").tags(ProductGroupColumns),
    C<TProduct>("ItemType", Integer, [](const TProduct &p) { return db::Value(p.ItemType()); },
                [](TProduct &p, const db::Value &v) { p.fItemType = v.toInt() == 0 ? 1 : v.toInt(); }).since(21),
    C<TProduct>("MaxDiscountProc", Real, &TProduct::MaxDiscountProc).since(23).tags(ProductGroupColumns),
    C<TProduct>("MarginProc", Real, &TProduct::MarginProc).since(22).tags(ProductGroupColumns),
    C<TProduct>("Article", Text, &TProduct::Article).since(24).index("indProductsArticle"),
    C<TProduct>("Imported", Bool, &TProduct::Imported).since(25),
    C<TProduct>("ImportedOptionsCod", Integer, &TProduct::ImportedOptionsCod).since(36),
    C<TProduct>("MarkedType", Integer, [](const TProduct &p) { return db::Value(int(p.MarkedType())); },
                [](TProduct &p, const db::Value &v) { p.SetMarkedType(markedType(v.toInt())); }).since(26).index("indProductsMarkedType"),
    C<TProduct>("CustomsDeclaration", Text, &TProduct::CustomsDeclaration).since(28),
    C<TProduct>("CountryOfOrigin", Text, &TProduct::CountryOfOrigin).since(27),
    C<TProduct>("ShipperCod", Integer, &TProduct::ShipperCod).since(30),
    C<TProduct>("AgentTypeCod", Integer, &TProduct::AgentTypeCod).since(29),
    C<TProduct>("SNO", Integer, [](const TProduct &p) { return db::Value(int(p.SNO) + 1); },
                [](TProduct &p, const db::Value &v) { p.SNO = int8_t(v.toInt() - 1); }).since(31).tags(ProductGroupColumns),
    C<TProduct>("Producer", Text, &TProduct::Producer).since(32),
    C<TProduct>("DontUseScale", Bool, &TProduct::DontUseScale).since(33),
    C<TProduct>("WeightCod", Integer, &TProduct::WeightCod).since(34).index("indProductsWeightCod"),
    C<TProduct>("UnitCod", Integer).since(35),
    C<TProduct>("Composition", Text, &TProduct::Composition).since(37),
    C<TProduct>("ExpirationDays", Integer, &TProduct::ExpirationDays).since(38),
    C<TProduct>("Weight", Bool, &TProduct::Weight).since(5),
});

// No key is declared: the rows are reached through ProductCod, the parent column, or through
// PriceCod. A product can have several rows here, apart from the single Price in its own row.
const db::TableDef productsPricesTable("ProductsPrices", {
    D("PriceCod", Integer).index("indProductsPricesPriceCod"),
    D("Price", Real),
    D("ProductCod", Integer).parent().index("indProductsPricesProductCod"),
});

// The only place where a product's codes are kept: the getter of Products.AlcCode writes an empty
// text whatever the product holds. Its setter still reads the column, so a code left there in an
// older row reaches fAlcCode.
const db::TableDef productsAlcCodesTable("ProductsAlcCodes", {
    D("AlcCode", Text).index("indProductsAlcCodesAlcCode"),
    D("ProductCod", Integer).parent().index("indProductsAlcCodesProductCod"),
});

// Cod is the barcode itself, not a numeric key as in most tables below. As text it keeps leading
// zeros, so "0123" and "123" remain two codes. Several rows may name the same product.
const db::TableDef barcodesTable("Barcodes", {
    D("Cod", Text).index("indBarcodesCod"),
    D("ProductCod", Integer).parent().index("indBarcodesProductCod"),
});

// Getter and setter of a field with a rule of its own.
template <class R>
using Get = typename db::Column<R>::Getter;
// In CheckRows the getter and the setter of one column may use different fields. Department and
// Nalog are written from the row's Product but read into the row's own fields, and ProductName is
// taken from the product unless its name is empty. A loaded row thus shows what was stored with
// the receipt, not what the product says today. PaymentMode has a default on reading: a stored 0
// becomes 4.
template <class R>
using Set = typename db::Column<R>::Setter;

// Price, quantity and discounts are written as the writers left them and
// read back as stored (TCheckRow::SetStored).
const db::Table<TCheckRow> checkRowsTable("CheckRows", {
    C<TCheckRow>("Cod", Integer, &TCheckRow::Cod).key(KeyKind::Serial),
    C<TCheckRow>("RowNum", Integer, &TCheckRow::Order).index("indCheckRowsOrderNum"),
    C<TCheckRow>("ProductName", Text, [](const TCheckRow &r) { return db::Value(r.Product.Name().isEmpty() ? r.ProductName : r.Product.Name()); },
                 [](TCheckRow &r, const db::Value &v) { r.ProductName = v.toString(); }).since(6),
    C<TCheckRow>("ProductType", Integer, [](const TCheckRow &r) { return db::Value(int(r.Product.ProductType())); },
                 [](TCheckRow &r, const db::Value &v) { r.ProductType = TProductTypes(v.toInt()); })
        .since(19).index("indCheckRowsProductType"),
    C<TCheckRow>("Department", Integer, [](const TCheckRow &r) { return db::Value(r.Product.Department); },
                 [](TCheckRow &r, const db::Value &v) { r.Department = v.toInt(); }).since(14),
    C<TCheckRow>("Nalog", Integer, [](const TCheckRow &r) { return db::Value(r.Product.Nalog); },
                 [](TCheckRow &r, const db::Value &v) { r.Nalog = v.toInt(); }).since(15),
    C<TCheckRow>("Barcode", Text, &TCheckRow::Barcode).index("indCheckRowsBarcode"),
    C<TCheckRow>("AM", Text, &TCheckRow::AM),
    C<TCheckRow>("AlcCode", Text, &TCheckRow::AlcCode).since(5).index("indCheckRowsAlcCode"),
    C<TCheckRow>("Price", Real, [](const TCheckRow &r) { return db::Value(r.Price()); }, nullptr),
    C<TCheckRow>("Quantity", Real, [](const TCheckRow &r) { return db::Value(r.Quantity()); }, nullptr),
    C<TCheckRow>("ExtCod", Text, &TCheckRow::ExtCod).since(1),
    C<TCheckRow>("ExchangeCod", Text, &TCheckRow::ExchangeCod).since(4).index("indCheckRowsExchangeCod"),
    C<TCheckRow>("ProductCod", Integer, [](const TCheckRow &r) { return db::Value(r.Product.Cod); },
                 [](TCheckRow &r, const db::Value &v) { r.Product.Cod = v.toInt(); }).index("indCheckRowsProductCod"),
    C<TCheckRow>("DiscountProc", Real, [](const TCheckRow &r) { return db::Value(Currency::fromDouble(r.DiscountProc())); }, nullptr).since(3),
    C<TCheckRow>("DiscountSumma", Real, [](const TCheckRow &r) { return db::Value(r.DiscountSumma()); }, nullptr).since(2),
    C<TCheckRow>("PayId", Integer).since(13),
    C<TCheckRow>("PayInfo", Text).since(12),
    C<TCheckRow>("Provider", Integer).since(11),
    C<TCheckRow>("ProviderName", Text).since(10),
    C<TCheckRow>("PayAcc", Text).since(9),
    C<TCheckRow>("PaySum", Real).since(8),
    C<TCheckRow>("PayKomis", Real).since(7),
    C<TCheckRow>("PaymentMode", Integer, [](const TCheckRow &r) { return db::Value(r.PaymentMode); },
                 [](TCheckRow &r, const db::Value &v) { r.PaymentMode = v.toInt() == 0 ? 4 : v.toInt(); }).since(16),
    C<TCheckRow>("DiscountType", Integer, [](const TCheckRow &r) { return db::Value(int(r.DiscountType)); },
                 [](TCheckRow &r, const db::Value &v) { r.DiscountType = TDiscountType(v.toInt()); }).since(18),
    C<TCheckRow>("Deleted", Bool, &TCheckRow::Deleted).since(17),
    // The receipt's key, bound by the save.
    C<TCheckRow>("CheckCod", Integer, [](const TCheckRow &) { return db::Value(); }, nullptr).index("indCheckRowsCheckCod"),
});

// Holds the payments of a receipt, linked by CheckCod, so one receipt can be paid in several ways.
// CancelLayOffChecks counts the rows with Paid set and keeps such a receipt, so a payment that
// went through protects it only once the flag is stored.
const db::TableDef checkPayTypesTable("CheckPayTypes", {
    D("CheckCod", Integer).index("indCheckPayTypesCheckCod"),
    D("PayMethod", Integer).index("indCheckPayTypesPayMethod"),
    D("Summa", Real),
    D("Change", Real).since(1),
    D("RRN", Text),
    D("AuthCode", Text),
    D("SlipCheque", Text).since(2),
    D("Paid", Bool),
});

// A printed receipt is always stored done.
int storedStatus(const TCheck &c)
{
    // The object's own Status is ignored once FRPrinted is set. A receipt still csLayOff in memory
    // but already printed is stored as csDone, which keeps it out of CancelLayOffChecks and lets
    // GetPrintedChecksWithPendingEffects find it. The object itself is not changed.
    return c.FRPrinted ? int(csDone) : int(c.Status);
}

// RowsCount, Summa, Paid and DiscountSumma are worked out from the receipt, stored for queries
// such as FillTablesList, and not read back. PayMethod is computed too, so its stored value goes
// to oldPayMethod. A NULL FDNumber leaves the field as it was, and an FRNumber of 0 is read as 1.
// The column Sended holds the field SendedEGAIS. Numbers in since() run separately for each table,
// and columns added together share one, as PrintIntent and Effects share 27; a further column here
// needs a number above 28.
const db::Table<TCheck> checkDataTable("CheckData", {
    C<TCheck>("Cod", Integer, &TCheck::Cod).key(KeyKind::Serial),
    C<TCheck>("FSRARID", Text, &TCheck::FSRARID),
    C<TCheck>("Smena", Integer, &TCheck::Smena).index("indCheckDataSmena"),
    C<TCheck>("DocDate", Timestamp, &TCheck::DocDate).index("indCheckDataDocDate"),
    C<TCheck>("DocNumber", Integer, &TCheck::DocNumber).index("indCheckDataDocNumber"),
    C<TCheck>("FDNumber", Text, Get<TCheck>([](const TCheck &c) { return db::Value(c.FDNumber); }),
              [](TCheck &c, const db::Value &v) { if (!v.isNull()) c.FDNumber = v.toString(); }).since(1),
    C<TCheck>("CheckTypeCod", Integer, [](const TCheck &c) { return db::Value(int(c.CheckType)); },
              [](TCheck &c, const db::Value &v) { c.CheckType = TCheckType(v.toInt()); }),
    C<TCheck>("StatusCod", Integer, [](const TCheck &c) { return db::Value(storedStatus(c)); },
              [](TCheck &c, const db::Value &v) { c.Status = TCheckStatus(v.toInt()); }),
    C<TCheck>("RowsCount", Integer, [](const TCheck &c) { return db::Value(c.RowsCount()); }, nullptr),
    C<TCheck>("Summa", Real, [](const TCheck &c) { return db::Value(c.Summa()); }, nullptr),
    C<TCheck>("PayMethod", Integer, [](const TCheck &c) { return db::Value(c.PayMethod()); },
              [](TCheck &c, const db::Value &v) { c.oldPayMethod = v.toInt(); }),
    C<TCheck>("FRSerialNumber", Text, &TCheck::FRSerialNumber).since(12).index("indCheckDataFRSerialNumber"),
    C<TCheck>("FNSerialNumber", Text, &TCheck::FNSerialNumber).since(2).index("indCheckDataFNSerialNumber"),
    C<TCheck>("FRNumber", Integer, [](const TCheck &c) { return db::Value(c.FRNumber); },
              [](TCheck &c, const db::Value &v) { c.FRNumber = v.toInt() == 0 ? 1 : v.toInt(); }).since(10).index("indCheckDataFRNumber"),
    C<TCheck>("XML", Text, &TCheck::XML),
    C<TCheck>("Response", Text, &TCheck::Response),
    C<TCheck>("RRN", Text, &TCheck::RRN).since(4),
    C<TCheck>("AuthCode", Text, &TCheck::AuthCode).since(5),
    C<TCheck>("Kassir", Text, &TCheck::Kassir).since(6),
    C<TCheck>("ClientContact", Text, &TCheck::ClientContact).since(11),
    C<TCheck>("CardNumber", Text, &TCheck::CardNumber).since(13),
    C<TCheck>("QRPrinted", Bool, &TCheck::QRPrinted),
    C<TCheck>("FRPrinted", Bool, &TCheck::FRPrinted),
    C<TCheck>("Paid", Bool, [](const TCheck &c) { return db::Value(c.Paid()); }, nullptr).since(14),
    C<TCheck>("DiscountProc", Real, &TCheck::DiscountProc).since(8),
    C<TCheck>("DiscountSumma", Real, [](const TCheck &c) { return db::Value(c.DiscountSumma().toDouble()); }, nullptr).since(7),
    C<TCheck>("SNO", Integer, [](const TCheck &c) { return db::Value(int(c.SNO)); },
              [](TCheck &c, const db::Value &v) { SetCheckSNO(c, int8_t(v.toInt())); }).since(3),
    C<TCheck>("OrderNumber", Integer, &TCheck::OrderNumber).since(15),
    C<TCheck>("ParentCheckCod", Integer, &TCheck::ParentCheckCod).since(16),
    C<TCheck>("PaymentMode", Integer, [](const TCheck &c) { return db::Value(c.PaymentMode()); },
              [](TCheck &c, const db::Value &v) { c.SetPaymentMode(v.toInt()); }).since(17),
    C<TCheck>("ContragentCod", Integer, &TCheck::ContragentCod).since(20),
    C<TCheck>("ContragentINN", UpperText, &TCheck::ContragentINN).since(19),
    C<TCheck>("ContragentName", UpperText, &TCheck::ContragentName).since(18),
    C<TCheck>("Sended", Bool, &TCheck::SendedEGAIS),
    C<TCheck>("SendedCRPT", Bool, &TCheck::SendedCRPT).since(26),
    C<TCheck>("FromLayOff", Bool, &TCheck::FromLayOff).since(24),
    C<TCheck>("QRCode", UpperText, &TCheck::QRCode).since(22),
    C<TCheck>("DiscountType", Integer, [](const TCheck &c) { return db::Value(int(c.DiscountType)); },
              [](TCheck &c, const db::Value &v) { c.DiscountType = TDiscountType(v.toInt()); }).since(23),
    C<TCheck>("TaskID", Text, &TCheck::TaskID).since(25),
    C<TCheck>("KassaNumber", Integer, &TCheck::KassaNumber).since(9),
    C<TCheck>("ID", UpperText, &TCheck::ID).since(21),
    C<TCheck>("PrintIntent", Bool, &TCheck::PrintIntent).since(27).index("indCheckDataPrintIntent"),
    C<TCheck>("Effects", Integer, &TCheck::Effects).since(27),
    C<TCheck>("EGAISState", Integer, &TCheck::EGAISState).since(28),
});

// DocNumber is the shift number that CheckData keeps in Smena. No uniqueness is declared for it,
// so readers must settle for one of several rows, as GetUnsendedSmena and markSmena do. A row
// inserted by markSmena has only the number, the serials and one flag; its date, count, sum and
// the other flag stay NULL, and a NULL flag means not sent.
const db::TableDef smenaTable("Smena", {
    D("Cod", Integer).key(KeyKind::Serial),
    D("FSRARID", Text),
    D("DocDate", Timestamp),
    D("DocNumber", Integer).index("indSmenaDocNumber"),
    D("CheckCount", Integer),
    D("Summa", Real),
    D("FRSerialNumber", UpperText).since(4).index("indSmenaFRSerialNumber"),
    D("FNSerialNumber", UpperText).since(3).index("indSmenaFNSerialNumber"),
    D("SendedEGAIS", Bool).since(2).index("indSmenaSendedEGAIS"),
    D("SendedOffice", Bool).since(1).index("indSmenaSendedOffice"),
});

// Options has a null setter, so loading a user through this table leaves the rights unfilled;
// LoadUserOptions reads them separately. Saving does write Options from the object. A user read
// from the table therefore needs its rights loaded before it is saved, or the stored ones are
// replaced by whatever the object holds.
const db::Table<TUser> usersTable("Users", {
    C<TUser>("Cod", Integer, &TUser::Cod).key(KeyKind::Serial),
    C<TUser>("Name", Text, &TUser::name).index("indUsersName"),
    C<TUser>("NameForFR", Text, &TUser::NameForFR).since(3),
    C<TUser>("ExchangeCod", Text, &TUser::ExchangeCod).since(2).index("indUsersExchangeCod"),
    C<TUser>("Pass", Text, &TUser::pass),
    C<TUser>("CardNumber", Text, &TUser::CardNumber).since(1).index("indUsersCardNumber"),
    C<TUser>("Admin", Bool, &TUser::admin).index("indUsersAdmin"),
    C<TUser>("Options", UpperText, [](const TUser &u) { return db::Value(u.OptionsText()); }, nullptr),
});

// No key is declared, so a row is found by ProductCod. Quantity goes with its RestsDate and means
// little without it.
const db::TableDef kassaRestsTable("KassaRests", {
    D("ProductCod", Integer).index("indKassaRestsProductCod"),
    D("RestsDate", Timestamp),
    D("Quantity", Real),
});

// The head of a stock count; its lines and marks sit in the next two tables and point back through
// InventCod.
const db::TableDef kassaInventTable("KassaInvent", {
    D("Cod", Integer).key(KeyKind::Serial),
    D("DocDate", Timestamp).index("indKassaInventDocDate"),
    D("AcceptDate", Timestamp),
    D("Accepted", Bool),
    D("Notes", Text),
});

// Both counts are floating point, which leaves room for weighed goods. A value like 0.355 has no
// exact binary form, so compare Count and RealCount with a tolerance, not for equality.
const db::TableDef kassaInventRowsTable("KassaInventRows", {
    D("Cod", Integer).key(KeyKind::Serial),
    D("InventCod", Integer).index("indKassaInventRowsInventCod"),
    D("ProductCod", Integer).index("indKassaInventRowsProductCod"),
    D("Count", UpperReal),
    D("RealCount", UpperReal),
    D("Checked", Bool),
});

// The one table in this list whose key is KeyKind::Integer and not Serial. Do not take this line
// as a pattern for a table whose keys the database should number itself.
const db::TableDef kassaInventMarksTable("KassaInventMarks", {
    D("Cod", Integer).key(KeyKind::Integer),
    D("InventCod", Integer).index("indKassaInventMarksInventCod"),
    D("Mark", Text).index("indKassaInventMarksMark"),
});

// The column PriceNumber is bound to the field PriceNum, so a search for one name misses the
// other. DiscountType stays a plain integer here, while receipts and their rows convert theirs to
// TDiscountType.
const db::Table<TCardType> cardTypesTable("CardTypes", {
    C<TCardType>("Cod", Integer, &TCardType::Cod).key(KeyKind::Serial),
    C<TCardType>("Name", Text, &TCardType::Name).index("indCardTypesName"),
    C<TCardType>("ExchangeCod", UpperText, &TCardType::ExchangeCod).since(3).index("indCardTypesExchangeCod"),
    C<TCardType>("DiscountType", Integer, &TCardType::DiscountType).since(2),
    C<TCardType>("PriceNumber", Integer, &TCardType::PriceNum).since(1),
    C<TCardType>("DiscountProc", UpperReal, &TCardType::DiscountProc),
    C<TCardType>("Notes", Text, &TCardType::Notes),
});

// CardTypeCod is taken from the nested CardType and has no setter, so a card loaded through this
// table does not know its type. Code that needs the discount has to read CardTypeCod and load the
// type itself. On saving, CardType.Cod must already be the key of a stored type.
const db::Table<TCard> cardsTable("Cards", {
    C<TCard>("Cod", Integer, &TCard::Cod).key(KeyKind::Serial),
    C<TCard>("Owner", Text, &TCard::Owner),
    C<TCard>("Number", Text, &TCard::Number).index("indCardsNumber"),
    C<TCard>("NumberTo", Text, &TCard::NumberTo),
    C<TCard>("ExchangeCod", Text, &TCard::ExchangeCod).since(1).index("indCardsExchangeCod"),
    C<TCard>("Active", Bool, &TCard::Active),
    C<TCard>("CardTypeCod", Integer, [](const TCard &c) { return db::Value(c.CardType.Cod); }, nullptr),
    C<TCard>("Phone", Text, &TCard::Phone).since(3),
    C<TCard>("email", Text, &TCard::email).since(2),
    C<TCard>("Notes", Text, &TCard::Notes),
});

// Capacity and AlcVolume are numbers here but text in Products, so matching the two tables needs a
// conversion. AlcCode, ProductVCode and ObjectId are text on both sides.
const db::TableDef alcoMRCTable("AlcoMRC", {
    D("Cod", Integer).key(KeyKind::Serial),
    D("AlcCode", Text).index("indAlcoMRCAlcCode"),
    D("ProductVCode", Text).index("indAlcoMRCProductVCode"),
    D("Capacity", Float),
    D("AlcVolume", Float).since(1).index("indAlcoMRCAlcVolume"),
    D("ObjectId", Text).index("indAlcoMRCObjectId"),
    D("StartDate", Timestamp).since(2),
    D("Price", Real),
});

// One table for all kinds of stock documents, told apart by DocType; the lines are in RestDocRows.
// Rows older than the column SendedOffice may hold NULL in it, and a test such as "SendedOffice =
// false" does not match NULL, so a query for unsent documents has to allow for both.
const db::TableDef restDocsTable("RestDocs", {
    D("Cod", Integer).key(KeyKind::Serial),
    D("DocDate", Timestamp).index("indRestDocsDocDate"),
    D("AcceptDate", Timestamp),
    D("Accepted", Bool),
    D("DocType", Integer).index("indRestDocsDocType"),
    D("TTNNumber", UpperText),
    D("TTNDate", Timestamp).index("indRestDocsTTNDate"),
    D("Shipper", Text),
    D("ShipperCod", Integer).since(1),
    D("SendedOffice", Bool).since(2),
    D("ObjectID", UpperText).since(3),
    D("Notes", Text),
});

// RestDocCod carries the key of the document in RestDocs. PriceRetail came later than Price, so a
// line from the first layout may have no retail price, which is not the same as a price of zero.
const db::TableDef restDocRowsTable("RestDocRows", {
    D("Cod", Integer).key(KeyKind::Serial),
    D("RestDocCod", Integer).index("indRestDocRowsRestDocCod"),
    D("ProductCod", Integer).index("indRestDocRowsProductCod"),
    D("Quantity", UpperReal),
    D("Price", UpperReal),
    D("PriceRetail", UpperReal).since(1),
    D("Checked", Bool),
});

// No key is declared, and one document can leave several rows, one for each product it moves.
// DocType is stored beside DocCod, so a search by DocCod alone can also catch a document of
// another type with the same number.
const db::TableDef restsChangesTable("RestsChanges", {
    D("AcceptDate", Timestamp).index("indRestsChangesAcceptDate"),
    D("ProductCod", Integer).index("indRestsChangesProductCod"),
    D("DocCod", Integer).index("indRestsChangesDocCod"),
    D("DocType", Integer).index("indRestsChangesDocType"),
    D("Quantity", UpperReal),
});

// No numeric key, and nothing declares objectId unique. Code that may receive the same message
// twice has to look for its objectId before inserting.
const db::TableDef cloudMessagesTable("CloudMessages", {
    D("MessageDate", Timestamp).index("indCloudMessagesMessageDate"),
    D("objectId", Text).index("indCloudMessagesobjectId"),
    D("Readed", Bool).index("indCloudMessagesReaded"),
    D("MessageText", Text),
});

// FromDate and ToDate are both indexed, so a search for rows valid at a given moment can narrow by
// either end. As in CloudMessages, objectId is the only identifier a row has.
const db::TableDef cloudActionsTable("CloudActions", {
    D("FromDate", Timestamp).index("indCloudActionsFromDate"),
    D("ToDate", Timestamp).index("indCloudActionsToDate"),
    D("objectId", Text).index("indCloudActionsobjectId"),
    D("AlcCode", Text).index("indCloudActionsAlcCode"),
    D("MinPrice", UpperReal),
    D("Price", UpperReal),
    D("MaxPrice", UpperReal),
});

// Alc, Beer and Product are the characters 0, 1 and 2 of fProductTypes. A fourth type would need a
// column here marked since(2), a further typeChar in LoadSaleRestrictDate, and a further typeOn
// with its column in both statements of SaveSaleRestrictDate.
const db::TableDef saleRestrictDatesTable("SaleRestrictDates", {
    D("Cod", Integer).key(KeyKind::Serial),
    D("FromDate", Timestamp).index("indSaleRestrictDatesFromDate"),
    D("ToDate", Timestamp).index("indSaleRestrictDatesToDate"),
    D("objectId", Text).index("indSaleRestrictDatesobjectId"),
    D("Message", Text),
    D("AlcCode", Text).since(1),
    D("Alc", Bool),
    D("Beer", Bool),
    D("Product", Bool),
});

// INN and KPP are text because they may begin with a zero, which a number would lose. CheckData
// repeats the INN and name beside ContragentCod, so a later change to this row does not alter
// receipts already stored.
const db::Table<TContragent> contragentsTable("Contragents", {
    C<TContragent>("Cod", Integer, &TContragent::Cod).key(KeyKind::Serial),
    C<TContragent>("ClientRegId", Text, &TContragent::ClientRegId).index("indContragentsClientRegId"),
    C<TContragent>("FullName", Text, &TContragent::FullName).index("indContragentsFullName"),
    C<TContragent>("ShortName", Text, &TContragent::ShortName),
    C<TContragent>("INN", Text, &TContragent::INN).index("indContragentsINN"),
    C<TContragent>("KPP", Text, &TContragent::KPP),
    C<TContragent>("Adres", Text, &TContragent::Adres),
    C<TContragent>("Phone", Text, &TContragent::Phone).since(4),
    C<TContragent>("email", Text, &TContragent::email).since(3),
    C<TContragent>("DealName", Text, &TContragent::DealName).since(2),
    C<TContragent>("DealNumber", Text, &TContragent::DealNumber).since(1),
});

// Certificate barcodes are kept apart from those of goods, so a search in Barcodes does not find
// them; a scanned code has to be looked up here as well.
const db::TableDef certificatesTable("Certificates", {
    D("Cod", Integer).key(KeyKind::Serial),
    D("Barcode", Text).index("indCertificatesBarcode"),
    D("Status", Integer).index("indCertificatesStatus"),
    D("TypeCod", Integer),
    D("Price", UpperReal),
    D("Name", Text),
});

// The head of a PLU list. OrderNum gives its place among the lists and ShowInKassa is a flag that
// may be NULL, which counts as not set.
const db::TableDef productPLUListTypesTable("ProductPLUListTypes", {
    D("Cod", Integer).key(KeyKind::Serial),
    D("Name", Text),
    D("OrderNum", Integer).index("indProductPLUListTypesOrderNum"),
    D("ShowInKassa", Bool).index("indProductPLUListTypesShowInKassa"),
});

// The parent here is the list type, not the product. The same PLU may occur in several lists: 5
// can be one product in list 1 and another in list 2, so a lookup needs the list as well as the
// number.
const db::TableDef productPLUListsTable("ProductPLULists", {
    D("Cod", Integer).key(KeyKind::Serial),
    D("ProductPLUListTypeCod", Integer).parent().index("indProductPLUListsProductPLUListTypeCod"),
    D("PLU", Integer).index("indProductPLUListsPLU"),
    D("ProductCod", Integer).index("indProductPLUListsProductCod"),
});

// In the order the script creates them.
const std::vector<const db::TableDef *> kassaTables = {
    &productsTable, &productsPricesTable, &productsAlcCodesTable, &barcodesTable, &checkRowsTable, &checkPayTypesTable, &checkDataTable, &smenaTable, &usersTable, &kassaRestsTable, &kassaInventTable, &kassaInventRowsTable, &kassaInventMarksTable, &cardTypesTable, &cardsTable, &alcoMRCTable, &restDocsTable, &restDocRowsTable, &restsChangesTable, &cloudMessagesTable, &cloudActionsTable, &saleRestrictDatesTable, &contragentsTable, &certificatesTable, &productPLUListTypesTable, &productPLUListsTable,
};

QString errorText(const std::exception &e)
{
    // The pointer form of dynamic_cast gives null for other exceptions and does not throw. Their
    // what() is plain bytes and is decoded as UTF-8, while a db::Error already holds its message
    // as a string.
    if (const auto *dbe = dynamic_cast<const db::Error *>(&e))
        return dbe->message();
    return QString::fromUtf8(e.what());
}

} // namespace

// The reference and the pointers in it stay valid while the program runs, and the caller owns none
// of them. A new table has to be added to this list as well as defined, or CreateKassaTables does
// not create it.
const std::vector<const db::TableDef *> &KassaTables()
{
    return kassaTables;
}

// Call these accessors from running code, not from the initialiser of a global in another source
// file, since the order in which such globals are built is not fixed across files. Tables without
// an accessor, such as Smena and SaleRestrictDates, can be reached through KassaTables().
const db::Table<TProduct> &ProductsTable() { return productsTable; }
const db::TableDef &BarcodesTable() { return barcodesTable; }
const db::TableDef &ProductsAlcCodesTable() { return productsAlcCodesTable; }
const db::TableDef &ProductsPricesTable() { return productsPricesTable; }
const db::Table<TCard> &CardsTable() { return cardsTable; }
const db::Table<TCardType> &CardTypesTable() { return cardTypesTable; }
const db::Table<TUser> &UsersTable() { return usersTable; }
const db::Table<TContragent> &ContragentsTable() { return contragentsTable; }
const db::TableDef &ProductPLUListTypesTable() { return productPLUListTypesTable; }
const db::TableDef &ProductPLUListsTable() { return productPLUListsTable; }
const db::Table<TCheck> &CheckDataTable() { return checkDataTable; }
// The getter of CheckCod gives a null value, so the code that saves the rows must bind the
// receipt's key itself. The receipt therefore has to be stored first, to have a Cod to bind.
const db::Table<TCheckRow> &CheckRowsTable() { return checkRowsTable; }
const db::TableDef &CheckPayTypesTable() { return checkPayTypesTable; }
const db::TableDef &KassaRestsTable() { return kassaRestsTable; }
const db::TableDef &KassaInventTable() { return kassaInventTable; }
const db::TableDef &KassaInventRowsTable() { return kassaInventRowsTable; }
const db::TableDef &KassaInventMarksTable() { return kassaInventMarksTable; }
const db::TableDef &RestDocsTable() { return restDocsTable; }
const db::TableDef &RestDocRowsTable() { return restDocRowsTable; }
const db::TableDef &RestsChangesTable() { return restsChangesTable; }

// May be run on a new or an existing database. An error while creating the tables goes on to the
// caller, unlike one from the search index.
void CreateKassaTables(db::Connection &connection)
{
    // The flag is true for any difference between the two versions, whether the remembered one is
    // lower or higher. The remembered version is not updated here; that is left to the caller.
    db::createTables(connection, kassaTables, Options->LastVersionCod() != versionDB);
    // The index is built only after the tables have been created. A failure is logged and goes no
    // further, so the register can still open.
    try {
        TProductSearch::CreateIndex(connection);
    } catch (const std::exception &e) {
        Log().Error(errorText(e), QStringLiteral("ProductSearch"));
    }
}

// Code that reads or writes the archive must take the name from here, because it depends on the
// engine: a fixed "Marks" would miss the table on PostgreSQL.
QString MarksArhivTableName(db::Dialect dialect)
{
    return dialect == db::Dialect::PostgreSQL ? QStringLiteral("MarksArhiv") : QStringLiteral("Marks");
}

// Can be called at each start, since an existing table is left as it is. For the same reason a
// column added to this text would not appear in databases that already have the table. Mark is the
// primary key, so one mark is held once, and a plain insert of the same mark again fails.
void CreateMarksArhivTables(db::Connection &connection)
{
    connection.execScript(QStringLiteral("create table if not exists %1(  Mark text  primary key,   CheckData text);")
                              .arg(MarksArhivTableName(connection.dialect())));
}
