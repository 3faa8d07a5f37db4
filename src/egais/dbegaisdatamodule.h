#pragma once

#include "core/currency.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sqlcondition.h"
#include "egais/egaisalccode.h"
#include "egais/egaisdocs.h"
#include "egais/egaispartnerhooks.h"
#include "egais/egaisproduct.h"
#include "egais/egaisservice.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// One known UTM as the UTM table keeps it.
struct TUTMListEntry {
    QString Name;
    QString host;
    int port = 0;
    bool Demo = false;
};
using TUTMListEntries = std::vector<TUTMListEntry>;

// All SQL on the EGAIS tables. Each thread makes its own instance, so its
// own connection ("MIRVALT-EGAIS"), and calls ConnectDB first. One class over
// topic files: dbegaisdatamodule.cpp (connection, UTMs, document store),
// dbegaisttn.cpp (waybills), dbegaisreferences.cpp (products, organisations,
// marks), dbegaisrests.cpp (rests, parties), dbegaisqueries.cpp (barcode
// queries, unsent documents), dbegaiswhitelist.cpp (white list, task ids,
// CSV marks), dbegaisinvent.cpp (inventories), dbegaisrepairs.cpp (mark
// statuses, clearing, repairs).
class TDBEGAISDataModule : public IAlcCodeByMark {
public:
    TDBEGAISDataModule() = default;
    ~TDBEGAISDataModule() override = default;
    TDBEGAISDataModule(const TDBEGAISDataModule &) = delete;
    TDBEGAISDataModule &operator=(const TDBEGAISDataModule &) = delete;

    // ---- connection and transactions
    // "Ошибка подключения базы данных: \r\n" + the cause.
    void ConnectDB(bool aCreateTables);
    void StartTransaction() { Database.startTransaction(); }
    void Commit() { Database.commit(); }
    void Rollback() { Database.rollback(); }
    bool InTransaction() const { return Database.inTransaction(); }
    int GetLastRowID() { return int(Database.lastInsertId()); }
    db::Query CreateQuery(const QString &sql) { return db::Query(Database, sql); }
    void Repair() {}

    // ---- send queue
    // Enqueues unless the same document waits already (FSRAR id, RegID, type,
    // TaskID; a document with neither RegID nor TaskID, a shift act, also by
    // its XML) or its task was done; always True.
    bool SaveDocToSendQueue(const TEGAISDOC &aDoc);
    bool GetNextQueueDoc(const QString &FSRARID, TEGAISDOCPtr &aDoc);
    // Unopened: every queued row of the FSRAR id, all columns.
    db::Query GetQueueQuery(const QString &FSRARID);
    int GetQueueCount(const QString &FSRARID);
    void ClearQueueDocs(const QString &FSRARID);
    // True deletes the row; False counts a try, deleting it at the third.
    void SetQueueDocResult(int aCod, bool aResult);
    void SetQueueTransferSended(int aCod);

    // ---- UTM list
    void UpdateUTMList(TUTMListEntries &aUtmList);
    void SaveUTM(const TUTMListEntry &UTM);
    void DeleteUTM(const TUTMListEntry &UTM);

    // ---- document store
    // True when a new row was inserted. One transaction (a savepoint inside
    // an open one); a failure is logged ("SaveDoc") and raised as
    // "Ошибка сохранения документа в БД: " + the cause, nothing stored.
    bool SaveDoc(const QString &FSRARID, TEGAISDOC &aDoc, bool UpdateAllData);
    // From the current row of a query that carries the Docs columns (and the
    // TTN columns for waybills).
    TEGAISDOCPtr LoadDoc(db::Query &query);
    // Doc stays as it is when there is no such row.
    void LoadDoc(int Cod, TEGAISDOCPtr &Doc);
    void LoadDocsList(const QString &FSRARID, TEGAISDOCList &List, int DocType, int StatusGroup);
    // Unopened; the values of aCondition are bound by the caller.
    db::Query GetDocsQuery(const QString &FSRARID, int DocType, int StatusGroup, db::SqlCondition aCondition,
                           bool Desc, const QDateTime &FromDate, const QDateTime &ToDate);
    db::Query GetOtherDocsQuery(const QString &FSRARID, const std::vector<int> &DocTypes);
    void LoadTicketList(const QString &FSRARID, int DocCod, TEGAISDOCList &DocList, const QString &ReplyId,
                        const QString &RegId);
    void SetLastRestsDocsUnparsed(const QString &aFSRARID);
    void DeleteDoc(const TEGAISDOC &aDoc) { DeleteDoc(aDoc.Cod); }
    void DeleteDoc(int DocCod);
    void SaveDocRows(TEGAISRests &aDoc);
    void SaveDocRowMarks(const TEGAISRow &aRow);

    // ---- waybills
    int SaveTTN(const QString &FSRARID, int Cod, TEGAISTTN &aDoc, bool UpdateAllData);
    void SaveTTNRows(int TTNCod, TEGAISTTN &aTTN, bool UpdateAllData);
    void SaveTTNRow(int TTNCod, TEGAISRow &aRow, bool UpdateAllData);
    void SaveTTNRowMarks(const TEGAISRow &aRow, bool UpdateAllData);
    void LoadTTNRows(TEGAISTTN &aTTN);
    void UpdateTTNInfo(TEGAISTTN &aTTN);
    void LoadTTNList(const QString &FSRARID, TEGAISDOCList &DocList, const QString &TTNRegID);
    void LoadTTNDocsList(const QString &FSRARID, TEGAISDOCList &DocList, const QString &TTNRegID);
    bool LoadTTNDoc(int TTNCod, TEGAISDOCPtr &Doc);
    db::Query GetTTNDocsQuery(const QString &FSRARID, int DocTypeCod, int StatusCod, const QDateTime &aFromDate,
                              const QDateTime &aToDate, db::SqlCondition aFilter, bool aDesc);
    void UpdateTTNStatus(const QString &FSRARID);
    void UpdateTTNid(const QString &FSRARID);
    void FillTTNRegID(TEGAISTTN &aTTN);
    void CheckDoc(TEGAISDOC &Doc);
    // The waybill's rows (their marks stay); nothing for a key of 0 or less.
    void DeleteTTNRows(int TTNCod);

    // ---- products, organisations, marks
    int SaveProduct(TEGAISProduct &Product, bool UpdateIfExist);
    void SaveProductList(TEGAISProductList &ProductList);
    void LoadQueryProduct(const db::Query &query, TEGAISProduct &Product);
    bool LoadProduct(int Cod, TEGAISProduct &Product);
    bool LoadProduct(const QString &AlcCode, TEGAISProduct &Product);
    bool LoadProductByFormB(const QString &aForm2RegId, TEGAISProduct &Product);
    int SaveContragent(TEGAISContragent &Contragent, bool UpdateIfExist);
    void SaveContragentList(TEGAISContragentList &ContragentList);
    void LoadQueryContragent(const db::Query &query, TEGAISContragent &Contragent);
    bool LoadContragent(int Cod, TEGAISContragent &Contragent);
    bool LoadContragent(const QString &FSRARID, TEGAISContragent &Contragent);
    void SaveMarks(const TEGAISRow &aRow, bool onlyChecked, bool aChangeStatus);
    QString GetAlcCodeByMark(const QString &aMark) override;
    QString GetAlcCodeByFormB(const QString &aFormB);
    Currency GetPriceZakByFormB(const QString &aFormBRegId);

    // ---- rests and parties
    bool SaveRests(const QString &FSRARID, TEGAISRests &Rests, int SetRegistr);
    void ClearRests(const QString &FSRARID, const QDateTime &RestsDate, int Registr);
    void LoadRests(const QString &FSRARID, int Registr, bool Negative, TEGAISRests &EGAISRests);
    db::Query GetRestsQuery(const QString &FSRARID, const QDateTime &RestsDate, int Registr, bool Grouped,
                            bool Negative);
    // Both registers, each on the day of its own last reply.
    db::Query GetLastRestsQuery(const QString &FSRARID, const QDateTime &aDay, bool Grouped, bool Negative);
    void LoadProductRests(const QString &FSRARID, int ProductCod, TEGAISRests &EGAISRests, int aRegistr,
                          const QString &aFormB);
    void LoadProductRests(const QString &FSRARID, const QString &AlcCode, TEGAISRests &EGAISRests, int aRegistr,
                          const QString &aFormB);
    double GetProductRest(const QString &FSRARID, int aProductCod, int aRegistr, const QString &aFormB);
    double GetProductRest(const QString &FSRARID, const QString &AlcCode, int aRegistr, const QString &aFormB);
    double GetProductRestInLitres(const QString &FSRARID, const QString &AlcCode, int aRegistr);
    db::Query GetProductQuery(const QString &FSRARID, bool onlyOnRests);
    void UpdateDocRowsInfo(TEGAISRests &aDoc);
    void SaveParty(TEGAISRests &aDoc, bool itsRefresh);
    void SavePartyStatus(const QString &aFormB, bool aMarked);
    bool isFormBMarked(const QString &aFormB, bool DefaultValue);
    bool isMarkInMarkedParty(const QString &FSRARID, const QString &aMark, const QDateTime &RestsDate);
    bool isMarkInMarkedParty(const QString &aMark);
    db::Query GetPartyQuery(const QString &FSRARID, const QDateTime &RestsDate, bool onRests,
                            const QString &aFilterText);
    void FindRestsInfo(const QString &FSRARID, const QString &FormB, TEGAISProduct &Product, TEGAISTTN &TTN);
    void GetProductFormBList(const QString &FSRARID, int ProductCod, QStringList &aList);
    void LoadProductMarksOnRests(const QString &aFormBRegId, TEGAISRow &aRow, bool aAllMarks);
    int GetMarksCount(const QString &aFormBRegId, bool aAllMarks);
    bool isMarkInNewTTN(const QString &FSRARID, const QString &aMark);
    void LoadProductTTNRows(const QString &FSRARID, int aProductCod, int aContragentCod, TEGAISRests &aDoc);
    void RefreshTTNPartyList(const QString &FSRARID);
    void RefreshReplyBCodePartyList(const QString &FSRARID);

    // ---- barcode queries, look-ups, unsent documents
    void SaveQueryBarcodeResult(const QString &FSRARID, const QString &aReplyId, const QString &aResult);
    void SaveQueryBarcode(const QString &FSRARID, TEGAISQueryBarcode &QueryBarcode, bool OnlyBarcode);
    void LoadQueryBarcode(TEGAISQueryBarcode &QueryBarcode, int aCod);
    void LoadQueryBarcode(TEGAISQueryBarcode &QueryBarcode, const QString &aReplyId);
    QString GetNewMarkOnNumber(const QString &aNumber);
    void UpdateRegId(const QString &aReplyId, const QString &aRegId);
    db::Query GetQueryBarcodesQuery(const QString &FSRARID);
    bool FillRowByMark(const QString &aMark, TEGAISRow &aRow);
    bool FillRowByFormB(const QString &aFormB, TEGAISRow &aRow);
    bool isMarkChecked(const QString &aMark);
    bool LoadRestsOnDate(const QString &FSRARID, const QDateTime &aDate);
    bool GetUnsendedRests(const QString &FSRARID, int DocType, TEGAISDOCPtr &Doc);
    db::Query GetUnsendedDocQuery(const QString &FSRARID, const std::vector<int> &DocTypes, int Limit, const QDateTime &FromDate,
                                  const QDateTime &ToDate);
    bool GetUnsendedDoc(const QString &FSRARID, const std::vector<int> &DocTypes, TEGAISDOCPtr &Doc, const QDateTime &FromDate,
                        const QDateTime &ToDate);
    bool GetUnsendedTTN(const QString &FSRARID, TEGAISDOCPtr &aDoc);
    int GetNotConfirmedTTNDays(const QString &FSRARID);

    // ---- white list, task ids, CSV marks
    void SaveWhiteFSRARIDList(const std::vector<TCloudWhiteFSRARIDEntry> &aCloudWhiteFSRARIDList);
    db::Query GetWhiteFSRARIDQuery();
    bool LoadWhiteFSRARID(int Cod, TCloudWhiteFSRARIDEntry &aWhiteFSRARID);
    bool SaveWhiteFSRARID(TCloudWhiteFSRARIDEntry &aWhiteFSRARID);
    bool DeleteWhiteFSRARID(int aCod);
    void ClearWhiteFSRARID();
    bool isWhiteListPresent();
    bool isShipperInWhiteList(const QString &aFSRARID, const QString &aINN, int &AutoAcceptDays);
    QString GetTaskID(const QString &aReplyID, const QString &aRegID);
    QString GetDocReplyIDByTaskID(const QString &aTaskID);
    void FixTaskID();
    void LoadMarksFromCSV(const QString &aFileName);
    double GetRestsQuantity(const QString &FSRARID, const QDateTime &RestsDate, int Registr, bool Negatives);
    int GetMarksByBoxCount(const QString &aBoxId);

    void MarkEGAISDocsAsUnsended(const QString &aFSRARID, const QDateTime &aFrom, const QDateTime &aTo, const QDateTime &DateFrom);
    bool LoadMarksByBox(const QString &aBoxId, std::vector<TEGAISMark> &aMarksList);

    // ---- inventories
    void LoadInvent(int aCod, TEGAISInvent &Invent, bool LoadMarks);
    void LoadInventMovements(int aInventCod, TEGAISInvent &Invent);
    void LoadInventMarks(int aInventCod, TEGAISInvent &Invent);
    void LoadInventRowMarks(int aRowCod, TEGAISRow &aRow);
    bool InventCheckMark(int InventCod, const QString &aMark);
    // One transaction; a failure is logged ("SaveInvent") and raised as
    // "Ошибка сохранения документа в БД: " + the cause, nothing stored.
    void SaveInvent(const QString &FSRARID, TEGAISInvent &Invent, bool SaveRows);
    void InventSaveRow(int InventCod, TEGAISRow &aRow);
    // Only the counts of a stored row: a count on each scan leaves the indexed
    // columns, which a whole row's update would write again, as they are.
    void InventSaveRowCounts(int InventCod, TEGAISRow &aRow);
    void InventAddMark(int InventCod, int RowCod, const QString &aMark, const QDateTime &BotlingDate);
    void SaveInventMovements(TEGAISInvent &Invent);
    void InventDeleteRow(const TEGAISRow &aRow, bool DeleteMarks);
    void InventDeleteMark(int InventCod, const QString &Mark);
    void InventDeleteMovementRow(const TEGAISInventMovementRow &aRow);
    void InventDeleteMovements(const TEGAISInvent &Invent);
    void InventDelete(int aCod);
    db::Query GetInventsQuery(const QString &FSRARID);

    // ---- mark statuses, clearing, repairs
    // Failures: "Ошибка сохранения статуса марки в БД: " + the cause ("SetMarkStatus").
    void SetMarkStatus(const QString &aMark, TMarkStatus aMarkStatus);
    void SetMarkStatus(const TEGAISRow &aRow, TMarkStatus aMarkStatus);
    void SetMarkStatus(TEGAISRests &aDoc, TMarkStatus aMarkStatus);
    QString GetTicketTTNRegID(const QString &replyId);
    bool FillOtherTTNRegID(const QString &aTTNRegID, TEGAISTTN &aTTN);
    void ClearRestsArhiv(const QDateTime &aToDate);
    void ClearDocsArhiv(const QDateTime &aToDate);
    void SetTTNSendedOffice(int aTTNCod);
    void SetDocSendedOffice(int aDocCod);
    db::Query GetContragentQuery();
    void FixDB3();
    void FixDB5();
    void FixDB6();

    db::Connection Database;

private:
    bool saveTTNRow(int TTNCod, TEGAISRow &aRow, int rowNum, bool UpdateAllData, bool saveProduct, int storedCod);
    void appendRestsRow(const db::Query &q, TEGAISRests &aDoc);
    // SaveProduct(update on) of every row's product in a few round trips (PostgreSQL).
    void saveRowProductsBatched(TEGAISRowList &rows);

    // While a reply is stored: the organisations written so far, so that the
    // producer of 5,000 positions is written once, not 5,000 times the same.
    bool m_contragentCacheOn = false;
    // Rests dates of replies stored inside SaveDoc's transaction: moved only
    // once it commits, so a rolled-back reply leaves readers on the old day.
    struct PendingRestsDate {
        QString FSRARID;
        int Registr;
        QDateTime Date;
    };
    std::vector<PendingRestsDate> m_pendingRestsDates;
    int m_saveDocDepth = 0;
    void applyRestsDates();
    std::vector<TEGAISContragent> m_contragentCache;
    void loadProductRests(const QString &FSRARID, const QString &productCondition, const db::Value &product,
                          TEGAISRests &EGAISRests, int aRegistr, const QString &aFormB);
};
