#pragma once

#include "backoffice/invent.h"
#include "backoffice/restdoc.h"
#include "core/db/connection.h"
#include "core/db/query.h"

#include <QDateTime>
#include <QString>

class TCheck;

// The shop's own stock in the register database: inventories, stock
// documents, fixed rests (KassaRests) and movements (RestsChanges). A
// product's rest is its fixed rest plus all its movements. One instance per
// screen or thread, each with its own connection; the module takes no lock.
// Every write of more than one statement runs in one transaction (a
// savepoint inside a caller's); database errors raise db::Error.
class TDBBackDataModule {
public:
    TDBBackDataModule() = default;
    TDBBackDataModule(const TDBBackDataModule &) = delete;
    TDBBackDataModule &operator=(const TDBBackDataModule &) = delete;

    // Opens "MIRVALT-KASSA" (and on SQLite attaches EgaisDB.db of the data
    // folder as EGAIS); raises "Ошибка подключения KassaDB.db" CR LF cause.
    void ConnectDB(bool aCreateTables);
    void StartTransaction() { KassaDatabase.startTransaction(); }
    void Commit() { KassaDatabase.commit(); }
    void Rollback() { KassaDatabase.rollback(); }
    bool InTransaction() const { return KassaDatabase.inTransaction(); }
    int GetLastRowID();
    db::Query CreateQuery(const QString &sql) { return db::Query(KassaDatabase, sql); }

    // ---- inventories
    db::Query GetInventsQuery();
    void LoadInvent(int aCod, TInvent &Invent, bool LoadMarks);
    void LoadInventMarks(int aCod, TInvent &Invent);
    // On failure rolls back, puts the keys of the inventory and its rows
    // back as they were and raises.
    void SaveInvent(TInvent &Invent, bool SaveRows);
    void InventAddRow(int InventCod, TInventRow &aRow);
    void InventDeleteRow(const TInventRow &aRow);
    void InventAddMark(int InventCod, const QString &aMark);
    void InventDeleteMark(int InventCod, const QString &Mark);
    // True while the mark is not counted in the inventory yet.
    bool InventCheckMark(int InventCod, const QString &aMark);
    void InventDelete(int aCod);

    // ---- stock documents
    // Every document (aDocType -1) or those of one type, newest first, with
    // SumZak and SumRetail.
    db::Query GetRestDocQuery(int aDocType = -1);
    bool LoadRestDoc(int aCod, TRestDoc &aDoc);
    // As SaveInvent.
    void SaveRestDoc(TRestDoc &aDoc, bool SaveRows);
    void RestDocAddRow(int aCod, TRestDocRow &aRow);
    // A stored row under its own Cod, its product included.
    void RestDocUpdateRow(const TRestDocRow &aRow);
    void RestDocDeleteRow(const TRestDocRow &aRow);
    void RestDocDelete(int aCod);
    bool GetUnsendedDoc(TRestDoc &aDoc);
    void SetDocSendedOffice(int aDocCod);

    // ---- rests
    bool HaveRestsChanges(const TRestDoc &aRestDoc);
    void DeleteRestsChange(const TRestDoc &aRestDoc);
    // The document's or receipt's movements replace those stored for it.
    void SaveRestsChange(const QDateTime &aDate, const TRestDoc &aRestDoc);
    void SaveRestsChange(const QDateTime &aDate, const TCheck &aCheck);
    void SaveRests(const QDateTime &aRestsDate, const TInvent &aInvent);
    // The rest fixed at aRestsDate: movements up to it are dropped, later
    // ones keep counting.
    void SaveProductRest(const QDateTime &aRestsDate, int aProductCod, double Quantity);
    db::Query GetRestsQuery(bool IncludeZeros);
    // The current rest; aRestDate does not limit the sum.
    double GetProductRest(const QDateTime &aRestDate, int aProductCod);
    double GetProductRest(int aProductCod);

    static QString RestsQueryText(bool IncludeZeros);

    db::Connection KassaDatabase;

private:
    void saveInventRows(TInvent &Invent);
    void saveRestDocRows(TRestDoc &aDoc);
    void insertRestsChanges(int DocCod, int DocType, const QDateTime &aDate,
                            const std::vector<std::pair<int, double>> &moves);
};
