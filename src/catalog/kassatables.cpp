#include "catalog/kassatables.h"

#include "catalog/productsearch.h"
#include "core/db/connection.h"
#include "core/db/error.h"
#include "core/log.h"
#include "core/settings/options.h"

#include <QRegularExpression>
#include <exception>

namespace {

using T = TKassaTableDef;

const std::vector<TKassaTableDef> tables = {
    {"Products", T::SerialKey,
     "ExtCod text, ExchangeCod text, ShortName text, FullName text, AlcCode text, ProductVCode text, "
     "Capacity text, AlcVolume text, MinPrice real, Price real, NoAM BOOL, NotAlc BOOL, Department integer, "
     "Tara real, OpenBottleQuantity real, Hot BOOL, ZeroPrice BOOL, DontCheckRests BOOL, FreeName BOOL, "
     "GroupCod integer, itsGroup BOOL, Nalog integer, LastEditDate TIMESTAMP, FreePrice BOOL, "
     "RestrictDiscount BOOL, ObjectId text, Deleted BOOL, ItemType integer, MaxDiscountProc real, "
     "MarginProc real, Article text, Imported BOOL, ImportedOptionsCod integer, MarkedType integer, "
     "CustomsDeclaration text, CountryOfOrigin text, ShipperCod integer, AgentTypeCod integer, SNO integer, "
     "Producer text, DontUseScale BOOL, WeightCod integer, UnitCod integer, Composition text, "
     "ExpirationDays integer, Weight BOOL",
     {"ExpirationDays integer", "Composition text", "ImportedOptionsCod integer", "UnitCod integer",
      "WeightCod integer", "DontUseScale BOOL", "Producer text", "SNO integer", "ShipperCod integer",
      "AgentTypeCod integer", "CustomsDeclaration text", "CountryOfOrigin text", "MarkedType integer",
      "Imported BOOL", "Article text", "MaxDiscountProc real", "MarginProc real", "ItemType integer",
      "AlcCode text", "MinPrice real", "DontCheckRests BOOL", "GroupCod integer", "itsGroup BOOL",
      "ZeroPrice BOOL", "FreeName BOOL", "ExchangeCod text", "ObjectId text", "Deleted BOOL",
      "RestrictDiscount BOOL", "OpenBottleQuantity real", "FreePrice BOOL", "ExtCod text", "Nalog integer",
      "Weight BOOL", "Department integer", "Tara real", "Hot BOOL", "LastEditDate TIMESTAMP"},
     {{"indProductsArticle", "Article"}, {"indProductsExchangeCod", "ExchangeCod"},
      {"indProductsShortName", "ShortName"}, {"indProductsExtCod", "ExtCod"},
      {"indProductsDepartment", "Department"}, {"indProductsHot", "Hot"}, {"indProductsPrice", "Price"},
      {"indProductsObjectId", "ObjectId"}, {"indProductsGroupCod", "GroupCod"},
      {"indProductsMarkedType", "MarkedType"}, {"indProductsDeleted", "Deleted"},
      {"indProductsWeightCod", "WeightCod"}}},
    {"ProductsPrices", T::NoKey, "PriceCod integer, Price real, ProductCod integer", {},
     {{"indProductsPricesProductCod", "ProductCod"}, {"indProductsPricesPriceCod", "PriceCod"}}},
    {"ProductsAlcCodes", T::NoKey, "AlcCode text, ProductCod integer", {},
     {{"indProductsAlcCodesAlcCode", "AlcCode"}, {"indProductsAlcCodesProductCod", "ProductCod"}}},
    {"Barcodes", T::NoKey, "Cod text, ProductCod integer", {},
     {{"indBarcodesCod", "Cod"}, {"indBarcodesProductCod", "ProductCod"}}},
    {"CheckRows", T::SerialKey,
     "RowNum integer, ProductName text, ProductType integer, Department integer, Nalog integer, Barcode text, "
     "AM text, AlcCode text, Price real, Quantity real, ExtCod text, ExchangeCod text, ProductCod integer, "
     "DiscountProc real, DiscountSumma real, PayId integer, PayInfo text, Provider integer, ProviderName text, "
     "PayAcc text, PaySum real, PayKomis real, PaymentMode integer, DiscountType integer, Deleted BOOL, "
     "CheckCod integer",
     {"ProductType integer", "DiscountType integer", "Deleted BOOL", "PaymentMode integer", "Nalog integer",
      "Department integer", "PayId integer", "PayInfo text", "Provider integer", "ProviderName text",
      "PayAcc text", "PaySum real", "PayKomis real", "ProductName text", "AlcCode text", "ExchangeCod text",
      "DiscountProc real", "DiscountSumma real", "ExtCod text"},
     {{"indCheckRowsProductType", "ProductType"}, {"indCheckRowsAlcCode", "AlcCode"},
      {"indCheckRowsExchangeCod", "ExchangeCod"}, {"indCheckRowsCheckCod", "CheckCod"},
      {"indCheckRowsOrderNum", "RowNum"}, {"indCheckRowsBarcode", "Barcode"},
      {"indCheckRowsProductCod", "ProductCod"}}},
    {"CheckPayTypes", T::NoKey,
     "CheckCod integer, PayMethod integer, Summa real, Change real, RRN text, AuthCode text, SlipCheque text, "
     "Paid BOOL",
     {"SlipCheque text", "Change real"},
     {{"indCheckPayTypesCheckCod", "CheckCod"}, {"indCheckPayTypesPayMethod", "PayMethod"}}},
    {"CheckData", T::SerialKey,
     "FSRARID text, Smena integer, DocDate TIMESTAMP, DocNumber integer, FDNumber text, CheckTypeCod integer, "
     "StatusCod integer, RowsCount integer, Summa real, PayMethod integer, FRSerialNumber text, "
     "FNSerialNumber text, FRNumber integer, XML text, Response text, RRN text, AuthCode text, Kassir text, "
     "ClientContact text, CardNumber text, QRPrinted BOOL, FRPrinted BOOL, Paid BOOL, DiscountProc real, "
     "DiscountSumma real, SNO integer, OrderNumber integer, ParentCheckCod integer, PaymentMode integer, "
     "ContragentCod integer, ContragentINN TEXT, ContragentName TEXT, Sended BOOL, SendedCRPT BOOL, "
     "FromLayOff BOOL, QRCode TEXT, DiscountType integer, TaskID text, KassaNumber integer, ID TEXT",
     {"SendedCRPT BOOL", "TaskID text", "FromLayOff BOOL", "DiscountType integer", "QRCode TEXT", "ID TEXT",
      "ContragentCod integer", "ContragentINN TEXT", "ContragentName TEXT", "PaymentMode integer",
      "ParentCheckCod integer", "OrderNumber integer", "Paid BOOL", "CardNumber text", "FRSerialNumber text",
      "ClientContact text", "FRNumber integer", "KassaNumber integer", "DiscountProc real", "DiscountSumma real",
      "Kassir text", "AuthCode text", "RRN text", "SNO integer", "FNSerialNumber text", "FDNumber text"},
     {{"indCheckDataSmena", "Smena"}, {"indCheckDataDocDate", "DocDate"}, {"indCheckDataDocNumber", "DocNumber"},
      {"indCheckDataFRSerialNumber", "FRSerialNumber"}, {"indCheckDataFNSerialNumber", "FNSerialNumber"},
      {"indCheckDataFRNumber", "FRNumber"}}},
    {"Smena", T::SerialKey,
     "FSRARID text, DocDate TIMESTAMP, DocNumber integer, CheckCount integer, Summa real, FRSerialNumber TEXT, "
     "FNSerialNumber TEXT, SendedEGAIS BOOL, SendedOffice BOOL",
     {"FRSerialNumber TEXT", "FNSerialNumber TEXT", "SendedEGAIS BOOL", "SendedOffice BOOL"},
     {{"indSmenaDocNumber", "DocNumber"}, {"indSmenaSendedOffice", "SendedOffice"},
      {"indSmenaSendedEGAIS", "SendedEGAIS"}, {"indSmenaFRSerialNumber", "FRSerialNumber"},
      {"indSmenaFNSerialNumber", "FNSerialNumber"}}},
    {"Users", T::SerialKey,
     "Name text, NameForFR text, ExchangeCod text, Pass text, CardNumber text, Admin BOOL, Options TEXT",
     {"NameForFR text", "ExchangeCod text", "CardNumber text"},
     {{"indUsersName", "Name"}, {"indUsersAdmin", "Admin"}, {"indUsersExchangeCod", "ExchangeCod"},
      {"indUsersCardNumber", "CardNumber"}}},
    {"KassaRests", T::NoKey, "ProductCod integer, RestsDate TIMESTAMP, Quantity real", {},
     {{"indKassaRestsProductCod", "ProductCod"}}},
    {"KassaInvent", T::SerialKey, "DocDate TIMESTAMP, AcceptDate TIMESTAMP, Accepted BOOL, Notes text", {},
     {{"indKassaInventDocDate", "DocDate"}}},
    {"KassaInventRows", T::SerialKey,
     "InventCod integer, ProductCod integer, Count REAL, RealCount REAL, Checked BOOL", {},
     {{"indKassaInventRowsInventCod", "InventCod"}, {"indKassaInventRowsProductCod", "ProductCod"}}},
    {"KassaInventMarks", T::IntegerKey, "InventCod integer, Mark text", {},
     {{"indKassaInventMarksInventCod", "InventCod"}, {"indKassaInventMarksMark", "Mark"}}},
    {"CardTypes", T::SerialKey,
     "Name text, ExchangeCod TEXT, DiscountType integer, PriceNumber integer, DiscountProc REAL, Notes text",
     {"ExchangeCod TEXT", "DiscountType integer", "PriceNumber integer"},
     {{"indCardTypesName", "Name"}, {"indCardTypesExchangeCod", "ExchangeCod"}}},
    {"Cards", T::SerialKey,
     "Owner text, Number text, NumberTo text, ExchangeCod text, Active BOOL, CardTypeCod integer, Phone text, "
     "email text, Notes text",
     {"Phone text", "email text", "ExchangeCod text"},
     {{"indCardsNumber", "Number"}, {"indCardsExchangeCod", "ExchangeCod"}}},
    {"AlcoMRC", T::SerialKey,
     "AlcCode text, ProductVCode text, Capacity float, AlcVolume float, ObjectId text, StartDate TIMESTAMP, "
     "Price real",
     {"StartDate TIMESTAMP", "AlcVolume float"},
     {{"indAlcoMRCAlcCode", "AlcCode"}, {"indAlcoMRCProductVCode", "ProductVCode"},
      {"indAlcoMRCAlcVolume", "AlcVolume"}, {"indAlcoMRCObjectId", "ObjectId"}}},
    {"RestDocs", T::SerialKey,
     "DocDate TIMESTAMP, AcceptDate TIMESTAMP, Accepted BOOL, DocType integer, TTNNumber TEXT, TTNDate TIMESTAMP, "
     "Shipper text, ShipperCod integer, SendedOffice BOOL, ObjectID TEXT, Notes text",
     {"ObjectID TEXT", "SendedOffice BOOL", "ShipperCod integer"},
     {{"indRestDocsDocDate", "DocDate"}, {"indRestDocsDocType", "DocType"}, {"indRestDocsTTNDate", "TTNDate"}}},
    {"RestDocRows", T::SerialKey,
     "RestDocCod integer, ProductCod integer, Quantity REAL, Price REAL, PriceRetail REAL, Checked BOOL",
     {"PriceRetail REAL"},
     {{"indRestDocRowsRestDocCod", "RestDocCod"}, {"indRestDocRowsProductCod", "ProductCod"}}},
    {"RestsChanges", T::NoKey,
     "AcceptDate TIMESTAMP, ProductCod integer, DocCod integer, DocType integer, Quantity REAL", {},
     {{"indRestsChangesAcceptDate", "AcceptDate"}, {"indRestsChangesProductCod", "ProductCod"},
      {"indRestsChangesDocCod", "DocCod"}, {"indRestsChangesDocType", "DocType"}}},
    {"CloudMessages", T::NoKey, "MessageDate TIMESTAMP, objectId text, Readed BOOL, MessageText text", {},
     {{"indCloudMessagesobjectId", "objectId"}, {"indCloudMessagesMessageDate", "MessageDate"},
      {"indCloudMessagesReaded", "Readed"}}},
    {"CloudActions", T::NoKey,
     "FromDate TIMESTAMP, ToDate TIMESTAMP, objectId text, AlcCode text, MinPrice REAL, Price REAL, MaxPrice REAL",
     {},
     {{"indCloudActionsobjectId", "objectId"}, {"indCloudActionsFromDate", "FromDate"},
      {"indCloudActionsToDate", "ToDate"}, {"indCloudActionsAlcCode", "AlcCode"}}},
    {"SaleRestrictDates", T::SerialKey,
     "FromDate TIMESTAMP, ToDate TIMESTAMP, objectId text, Message text, AlcCode text, Alc BOOL, Beer BOOL, "
     "Product BOOL",
     {"AlcCode text"},
     {{"indSaleRestrictDatesobjectId", "objectId"}, {"indSaleRestrictDatesFromDate", "FromDate"},
      {"indSaleRestrictDatesToDate", "ToDate"}}},
    {"Contragents", T::SerialKey,
     "ClientRegId text, FullName text, ShortName text, INN text, KPP text, Adres text, Phone text, email text, "
     "DealName text, DealNumber text",
     {"Phone text", "email text", "DealName text", "DealNumber text"},
     {{"indContragentsClientRegId", "ClientRegId"}, {"indContragentsFullName", "FullName"},
      {"indContragentsINN", "INN"}}},
    {"Certificates", T::SerialKey, "Barcode text, Status integer, TypeCod integer, Price REAL, Name text", {},
     {{"indCertificatesBarcode", "Barcode"}, {"indCertificatesStatus", "Status"}}},
    {"ProductPLUListTypes", T::SerialKey, "Name text, OrderNum integer, ShowInKassa BOOL", {},
     {{"indProductPLUListTypesOrderNum", "OrderNum"}, {"indProductPLUListTypesShowInKassa", "ShowInKassa"}}},
    {"ProductPLULists", T::SerialKey, "ProductPLUListTypeCod integer, PLU integer, ProductCod integer", {},
     {{"indProductPLUListsProductPLUListTypeCod", "ProductPLUListTypeCod"}, {"indProductPLUListsPLU", "PLU"},
      {"indProductPLUListsProductCod", "ProductCod"}}},
};

// A 4-byte real would read 99999.99 back as 99999.9922 on PostgreSQL.
QString columnType(const QString &columnDef, db::Dialect dialect)
{
    if (dialect != db::Dialect::PostgreSQL)
        return columnDef;
    static const QRegularExpression real(QStringLiteral("\\breal\\b"), QRegularExpression::CaseInsensitiveOption);
    QString s = columnDef;
    s.replace(real, QStringLiteral("double precision"));
    return s;
}

QString indexScript(const TKassaTableDef &table)
{
    QString sql;
    for (const auto &[index, column] : table.Indexes)
        sql += QStringLiteral("create index if not exists %1 on %2(%3);\n")
                   .arg(QLatin1String(index), QLatin1String(table.Name), QLatin1String(column));
    return sql;
}

QString errorText(const std::exception &e)
{
    if (const auto *dbe = dynamic_cast<const db::Error *>(&e))
        return dbe->message();
    return QString::fromUtf8(e.what());
}

} // namespace

const std::vector<TKassaTableDef> &KassaTableDefs()
{
    return tables;
}

QString KassaCreateTableSQL(const TKassaTableDef &table, db::Dialect dialect)
{
    QString sql = QStringLiteral("create table if not exists %1(\n").arg(QLatin1String(table.Name));
    if (table.Key == TKassaTableDef::SerialKey)
        sql += dialect == db::Dialect::PostgreSQL ? QStringLiteral("  Cod SERIAL primary key,\n")
                                                  : QStringLiteral("  Cod integer primary key,\n");
    else if (table.Key == TKassaTableDef::IntegerKey)
        sql += QStringLiteral("  Cod integer primary key,\n");
    const QStringList columns = QString::fromLatin1(table.Columns).split(QStringLiteral(", "));
    for (int i = 0; i < columns.size(); ++i)
        sql += QStringLiteral("  ") + columnType(columns[i], dialect) + QLatin1String(i + 1 < columns.size() ? ",\n" : "\n");
    sql += QStringLiteral(");");
    return sql;
}

void CreateKassaTables(db::Connection &connection)
{
    const db::Dialect dialect = connection.dialect();
    const bool upgrade = !Options || Options->LastVersionCod() != versionDB;
    for (const TKassaTableDef &table : tables) {
        const QString name = QLatin1String(table.Name);
        try {
            connection.execScript(KassaCreateTableSQL(table, dialect));
            if (upgrade) {
                for (const char *column : table.Upgrade) {
                    // PostgreSQL says "if not exists"; on SQLite an existing
                    // column fails the statement, which is the expected case.
                    const QString sql = dialect == db::Dialect::PostgreSQL
                                            ? QStringLiteral("alter table %1 add column if not exists %2")
                                                  .arg(name, columnType(QLatin1String(column), dialect))
                                            : QStringLiteral("alter table %1 add column %2").arg(name, QLatin1String(column));
                    try {
                        connection.execScript(sql);
                    } catch (const db::Error &) {
                    }
                }
            }
            connection.execScript(indexScript(table));
        } catch (const std::exception &e) {
            Log().Error(errorText(e), name);
        }
    }
    if (dialect == db::Dialect::SQLite) {
        try {
            TProductSearch::CreateIndex(connection);
        } catch (const std::exception &e) {
            Log().Error(errorText(e), QStringLiteral("ProductSearch"));
        }
    }
}

QString MarksArhivTableName(db::Dialect dialect)
{
    return dialect == db::Dialect::PostgreSQL ? QStringLiteral("MarksArhiv") : QStringLiteral("Marks");
}

void CreateMarksArhivTables(db::Connection &connection)
{
    connection.execScript(QStringLiteral("create table if not exists %1(  Mark text  primary key,   CheckData text);")
                              .arg(MarksArhivTableName(connection.dialect())));
}
