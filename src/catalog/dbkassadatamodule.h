#pragma once

#include "catalog/card.h"
#include "catalog/check.h"
#include "catalog/cloudrecords.h"
#include "catalog/contragent.h"
#include "catalog/frserial.h"
#include "catalog/product.h"
#include "catalog/productplulist.h"
#include "core/currency.h"
#include "core/db/columnmap.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sqlcondition.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

// The register database (KassaDB.db, or the common PostgreSQL database): the
// only place where its SQL is written. One instance per thread, each with its
// own connection; the global one serves the main thread. Values always
// travel as parameters; where the engines differ the text follows the
// connection's dialect. Database errors raise db::Error.
class TCloudSaleRestrictDate;
class TProductPLUList;

class TDBKassaDataModule : public QObject {
    Q_OBJECT
public:
    explicit TDBKassaDataModule(QObject *parent = nullptr);
    ~TDBKassaDataModule() override;

    // ---- connection and transactions
    // Opens "MIRVALT-KASSA", runs the table script when asked and, on
    // SQLite, attaches EgaisDB.db of the database folder as EGAIS.
    void ConnectDB(bool aCreateTables);
    void StartTransaction() { KassaDatabase.startTransaction(); }
    bool InTransaction() const { return KassaDatabase.inTransaction(); }
    void Commit() { KassaDatabase.commit(); }       // nothing without a transaction
    void Rollback() { KassaDatabase.rollback(); }
    int GetLastRowID();
    db::Query CreateQuery(const QString &sql) { return db::Query(KassaDatabase, sql); }

    void ClearCheckArhiv(const QDateTime &aFromDate, const QDateTime &aToDate);
    bool isSmenaSendedOffice(int Num, const TFRSerial &aFRSerial);

    // ---- goods: loading (True when something was found)
    bool LoadQueryProduct(db::Query &query, TProduct &Product);
    bool LoadQueryGroup(db::Query &query, TProduct &Product);
    // -1 the free-sum goods, -2 a payment row, else the stored row.
    bool LoadProduct(int Cod, TProduct &Product);
    // The group with what it inherits from up to 11 ancestors.
    bool LoadGroup(int Cod, TProduct &Group);
    bool LoadProductByObjectId(const QString &ObjectId, TProduct &Product);
    bool LoadProductAlcCodes(TProduct &Product, bool aClear);
    bool LoadProductPrices(TProduct &Product);
    bool LoadProductBarcodes(TProduct &Product);

    // ---- goods: lists (unopened queries)
    // ExtFilter may name parameters; the caller binds them on the result.
    // PageRows > 0: only that many rows from PageOffset on, in the same order
    // (equal names and PLUs by code), for a server that sends results whole.
    db::Query GetProductQuery(bool WithBarcodes, bool WithRests, bool onlyFavorites, bool onlyOnRests, int PluListCod,
                              bool OnlyGroups, int GroupCod, bool ShowDeleted, const QString &aFilter,
                              const db::SqlCondition &ExtFilter = db::SqlCondition(), Currency PriceFilter = Currency(),
                              int PageRows = 0, int PageOffset = 0);
    db::Query GetProductGroupsQuery();
    // The caller binds :FSRARID, :RestsDate and :Cod.
    db::Query GetProductAlcCodesInfoQuery();

    // ---- goods: single values and counts
    QString GetGroupName(int aGroupCod);
    QString GetProductObjectIDByCod(int aCod);
    int GetProductCodByObjectID(const QString &aObjectID);
    int GetProductCodByExchangeCod(const QString &aExchangeCod);
    int GetProductCodByAlcCod(const QString &aAlcCode);
    QString GetAlcCodeByBarcode(const QString &aBarcode);
    int GetAlcCodeCount(const QString &aAlcCode);
    int GetBarcodeCount(const QString &aBarcode);
    int GetExtCodeCount(const QString &aExtCode);
    int GetPriceCount(Currency aPrice);

    // ---- goods: finding one card
    bool FindByBarcode(const QString &aBarcode, TProduct &aProduct);
    bool FindByExtCode(const QString &aExtCode, TProduct &aProduct);
    bool FindByWeightCode(int aWeightCode, TProduct &aProduct);
    bool FindByPLU(int aPLU, int PluListCod, TProduct &aProduct);
    bool FindByPrice(Currency aPrice, TProduct &aProduct);
    bool FindByAPCode(const QString &aAPCode, TProduct &aProduct);
    // By the card's barcodes, else its codes, else its short name.
    bool FindByProduct(TProduct &aProduct);
    // A stored key is trusted only when the codes agree.
    bool TryToFindProduct(int aCod, const QString &aBarcode, const QString &aExchangeCod, const QString &aExtCod,
                          const QString &aName, TProduct &aProduct);

    // ---- goods: saving and deleting
    // Under Critical->DBKassaCriticalSection; -1 for a pseudo-goods card.
    int SaveProduct(TProduct &Product, bool ClearBarcodes);
    bool SaveProductBarcodes(TProduct &Product, bool ClearBarcodes);
    bool DeleteProductBarcodes(int ProductCod);
    bool SaveProductAlcCodes(TProduct &Product);
    bool SaveProductPrices(TProduct &Product);
    // Marks deleted when sync is on or the goods were used, else removes.
    bool DeleteProduct(int aCod);
    void DeleteProductAlcCode(int aProductCod, const QString &aAlcCode);
    void AddProductAlcCode(int aProductCod, const QString &aAlcCode);
    QString GetNewProductExtCod();
    int GetNewProductWeightCod();

    // ---- discount cards and card types
    db::Query GetCardsQuery();
    db::Query GetCardTypesQuery();
    void LoadCardQuery(db::Query &aQuery, TCard &aCard);
    bool LoadCard(int Cod, TCard &aCard);
    // The number as typed, else a range row that holds it.
    bool LoadCard(const QString &aCardNumber, TCard &aCard, bool onlyActive);
    bool LoadCardByExchangeCod(const QString &aExchangeCod, TCard &aCard);
    void SaveCard(TCard &aCard);
    void DeleteCard(int aCod);
    void DeleteAllCards();
    bool LoadCardType(int Cod, TCardType &aCardType);
    bool LoadCardTypeByExchangeCod(const QString &ExchangeCod, TCardType &aCardType);
    void SaveCardType(TCardType &aCardType);
    void DeleteCardType(int aCod);

    // ---- partners (dbkassacontragents.cpp)
    bool LoadContragent(int Cod, TContragent &aContragent);
    // FindByINN: an unsaved partner updates the one stored under its INN.
    void SaveContragent(TContragent &aContragent, bool FindByINN = false);
    bool DeleteContragent(int Cod);

    // ---- PLU lists of scales (dbkassaplulists.cpp)
    bool SaveProductPLUList(TProductPLUList &ProductPLUList);   // one transaction
    bool LoadProductPLUList(int Cod, TProductPLUList &ProductPLUList);
    bool DeleteProductPLUList(int Cod);
    // The lists marked to be shown at the register: code and name, in the lists' order.
    QList<QPair<int, QString>> KassaPLULists();

    // ---- groups (dbkassagroups.cpp): "5,7,11,9", depth first; a cycle
    // in the stored tree ends the walk.
    QString GetGroupTree(int aGroupCod);

    // ---- goods maintenance (dbkassamaintenance.cpp)
    // Marked units of done receipts in the days from aFrom to aTo, returns
    // netted against the first sale of the mark; deleted rows left out.
    void GetMarkedProductsSales(const QDateTime &aFrom, const QDateTime &aTo, TProductTypes aProductType,
                                std::vector<std::unique_ptr<TCheckRow>> &aRows);
    void ClearProductList(TProductTypes aProductType);
    // All goods for an empty condition; KASSA/RestsControlType > 0 marks
    // them deleted instead.
    void ClearProductList(const db::SqlCondition &aProductFilter);
    // Deleted goods that no stock document and no receipt uses.
    void ClearDeletedProductList();
    enum class TProductDataColumn { Nalog };
    // One column of the fixed list on every goods row, the value bound.
    void SetProductData(TProductDataColumn aColumn, const db::Value &aValue);
    void SetImportedFlag();

    // ---- rules from the cloud (dbkassacloud.cpp); each list is stored
    // whole or not at all. "Now" is DateTimeUtils::Now().
    void SaveAlcoMRCList(const std::vector<std::unique_ptr<TAlcoMRCInfo>> &aAlcoMRCList);
    // The current minimum price of a unit, scaled to its volume; 0 when none.
    Currency GetAlcoMRC(const QString &AlcCode, const QString &ProductVCode, double Capacity, double AlcVolume);
    void SaveCloudMessagesList(const std::vector<std::unique_ptr<TCloudMessage>> &aCloudMessagesList);
    db::Query GetCloudMessagesList();
    void SetMessageReaded(const QString &aobjectId);
    int GetMessagesNotReadedCount();
    // Replaces the cloud's rows; rows entered here stay.
    void SaveCloudSaleRestrictDateList(const std::vector<std::unique_ptr<TCloudSaleRestrictDate>> &aCloudSaleRestrictDateList);
    db::Query GetSaleRestrictDatesQuery();
    bool LoadSaleRestrictDate(int Cod, TCloudSaleRestrictDate &aSaleRestrictDate);
    bool SaveSaleRestrictDate(TCloudSaleRestrictDate &aRestrictDate);   // a local row
    bool DeleteSaleRestrictDate(int aCod);
    // "До <end> - <text>" into aMessage when restricted.
    bool isProductTypeRestrictedOnDate(TProductTypes aProductType, const QDateTime &aDate, QString &aMessage);
    bool isAlcCodeRestrictedOnDate(const QString &aAlcCode, const QDateTime &aDate, QString &aMessage);
    void SaveCloudActionsList(const std::vector<std::unique_ptr<TCloudAction>> &aCloudActionsList);
    Currency GetActionPrice(const QString &aAlcCode, Currency aPrice);

    // ---- text reports of a shift (dbkassareports.cpp): done receipts,
    // rows not deleted; lines of PaperWidth characters, each ending in CR.
    QString CreateZReportText(const TFRSerial &FRSerialNumber, int Smena, int PaperWidth);
    QString CreateCashierReportText(const TFRSerial &FRSerialNumber, int Smena, int PaperWidth);
    QString CreateProductReportText(const TFRSerial &FRSerialNumber, int Smena, int PaperWidth);
    // Receipts of the shift whose EGAIS answer was lost (TCheck::EGAISState),
    // whatever became of them: the UTM may hold them twice.
    int CountEGAISAnswerLost(const TFRSerial &FRSerialNumber, int Smena);

    // ---- receipts (dbkassachecks.cpp)
    // Header, payments and (unless OnlyStatus) rows in one transaction under
    // DBKassaCriticalSection; a failure rolls back, restores Cod and raises
    // "Ошибка сохранения чека в БД: ...".
    bool SaveCheck(TCheck &aCheck, bool OnlyStatus);
    // SaveCheck after one row was added or changed: the header, payments
    // and that row, when the stored rows are the receipt's other rows; else
    // the whole receipt as SaveCheck does. Same transaction and failure.
    bool SaveCheckRow(TCheck &aCheck, TCheckRow &aRow);
    void SaveCheckRows(int Cod, TCheck &aCheck);
    void SaveCheckPayList(int Cod, TCheck &aCheck);
    // False for a missing key (the receipt is untouched). Loaders raise
    // "Ошибка загрузки чека из БД: ...".
    bool LoadCheck(int Cod, TCheck &aCheck, const QString &aProductTypeFilter, bool aOnlyImportedProducts);
    bool LoadCheckQuery(db::Query &query, TCheck &aCheck, const QString &aProductTypeFilter,
                        bool aOnlyImportedProducts);
    void LoadCheckPayList(TCheck &aCheck);
    // Filter: three '0'/'1' for marked alcohol, other alcohol, other goods.
    void LoadCheckRows(int Cod, TCheck &aCheck, const QString &aProductTypeFilter, bool aOnlyImportedProducts);
    bool LoadCheckByTaskID(const QString &aTaskID, TCheck &aCheck);
    void DeleteCheck(int CheckCod);
    void DeleteCheckRows(int CheckCod);
    void DeleteCheckPay(int CheckCod);
    // aFilter may name parameters; the caller binds them on the result.
    db::Query GetCheckListQuery(const TFRSerial &FRSerial, int Smena, TCheckStatus Status, bool DescOrder,
                                const db::SqlCondition &aFilter = db::SqlCondition());
    db::Query GetCheckQuery(int Cod);
    // The open receipt of this workplace with the highest key.
    bool GetLastNewCheck(TCheck &aCheck);
    // Keys of this workplace's registered receipts whose later effects of
    // the closing are not all done (dbkassaresume.cpp).
    std::vector<int> GetPrintedChecksWithPendingEffects();
    // Each soft-check file of the folder becomes a stored deferred receipt
    // (its goods found or made) and is deleted; a file that does not parse
    // is logged and stays. True when one was imported.
    bool LoadChecksFromDir(const QString &aDir);

    // ---- shifts and housekeeping (dbkassasmena.cpp); an empty serial
    // field matches any register. "Now" is DateTimeUtils::Now().
    int GetStartSmenaNumOnDate(const TFRSerial &FRSerial, const QDateTime &aDate);
    int GetEndSmenaNumOnDate(const TFRSerial &FRSerial, const QDateTime &aDate);
    int GetLastSmenaNum(const TFRSerial &FRSerial);   // 1 without receipts
    int GetLastSmenaCheck(const TFRSerial &FRSerial, int Smena);
    // The oldest shift with a done receipt older than 48 hours that was not
    // sent to the office; -1 when none.
    int GetUnsendedSmena(QDateTime &aSmenaData, const TFRSerial &aFRSerial);
    void MarkSmenaAsSended(int Num, const TFRSerial &aFRSerial, bool ASended);
    void MarkSmenaAsSendedEGAIS(int Num, const TFRSerial &aFRSerial);
    bool isSmenaSendedEGAIS(int Num, const TFRSerial &aFRSerial);
    void MarkAllSmenaAsUnSended(const TFRSerial &aFRSerial);
    void GetArhivFRSerialList(std::vector<TFRSerial> &aList);
    bool GetFRSerialList(std::vector<TFRSerial> &aList);
    // Answers how many deferred receipts were left because a payment of
    // theirs went through (the buyer's card is charged).
    int CancelLayOffChecks();
    int GetLayOffChecksCount();
    int GetLayOffChecksDays();
    void DeleteTasksChecks();
    void DeleteOldNewCheck();
    bool FillTablesList(QMap<int, TTable *> &aTablesList);

    db::Connection KassaDatabase;

private:
    bool isPG() const { return KassaDatabase.isPostgres(); }
    bool loadFirst(db::Query &query, TProduct &Product);
    void markSmena(int Num, const TFRSerial &aFRSerial, const char *flag, bool value);
    void saveCheckRowsBatched(int Cod, TCheck &aCheck);

    // Positions of the tables' columns in this module's statements.
    db::ColumnMap m_productColumns;
    db::ColumnMap m_groupNameColumn{"GroupName"};   // a join's, not a column of Products
    db::ColumnMap m_cardColumns;
    db::ColumnMap m_cardTypeColumns;
    db::ColumnMap m_contragentColumns;
    db::ColumnMap m_checkColumns;
    db::ColumnMap m_checkRowColumns;

    bool m_searchIndex = false;
};

extern TDBKassaDataModule *DBKassaDataModule;
