/*
 * Opens the register database that the module's other methods query through the shared
 * KassaDatabase, and clears old receipts from it. ConnectDB has to run before any method that
 * reads or writes data. The column name lists are filled once at construction and serve later
 * loads of records.
 */
#include "catalog/dbkassadatamodule.h"

#include "catalog/kassatables.h"
#include "catalog/productsearch.h"
#include "core/db/transaction.h"
#include "core/log.h"
#include "core/settings/options.h"

#include <QDir>

// The constructor does not set this pointer; it stays null until it is assigned elsewhere.
TDBKassaDataModule *DBKassaDataModule = nullptr;

TDBKassaDataModule::TDBKassaDataModule(QObject *parent)
    : QObject(parent), m_productColumns(ProductsTable().columnNames()), m_cardColumns(CardsTable().columnNames()),
      m_cardTypeColumns(CardTypesTable().columnNames()), m_contragentColumns(ContragentsTable().columnNames()),
      m_checkColumns(CheckDataTable().columnNames()), m_checkRowColumns(CheckRowsTable().columnNames())
{
}

TDBKassaDataModule::~TDBKassaDataModule()
{
    KassaDatabase.close();
}

// Can be called again to reconnect, since the current connection is closed first.
void TDBKassaDataModule::ConnectDB(bool aCreateTables)
{
    KassaDatabase.close();
    KassaDatabase.open(QStringLiteral("MIRVALT-KASSA"));
    if (aCreateTables)
        CreateKassaTables(KassaDatabase);
    // Checked after table creation, so that an index made in that step is noticed.
    m_searchIndex = TProductSearch::IndexExists(KassaDatabase);
    // ATTACH is an SQLite statement that PostgreSQL does not have.
    if (!KassaDatabase.isPostgres()) {
        // The EGAIS database lies beside this one, wherever the bootstrap
        // file moved the databases; the path is a value, never SQL.
        const QString path = QDir(Options->BaseDir).filePath(QString::fromUtf8(EgaisDB));
        KassaDatabase.exec(QStringLiteral("ATTACH :Path AS EGAIS"), {{QStringLiteral("Path"), path}});
    }
}

// Meaningful only right after an insert on this connection; SaveSaleRestrictDate uses it that way.
int TDBKassaDataModule::GetLastRowID()
{
    return int(KassaDatabase.lastInsertId());
}

void TDBKassaDataModule::ClearCheckArhiv(const QDateTime &aFromDate, const QDateTime &aToDate)
{
    Log().Info(QStringLiteral("Очистка архива операций с ") + aFromDate.toString(QStringLiteral("dd.MM.yy")) +
                   QStringLiteral(" по ") + aToDate.toString(QStringLiteral("dd.MM.yy")),
               QStringLiteral("ClearCheckArhiv"));
    const QString period = QStringLiteral("(select Cod from CheckData where DocDate between :FromDate and :ToDate)");
    // All three tables or none: a failure midway must not leave receipts
    // without their rows or rows without their receipt.
    db::Transaction transaction(KassaDatabase);
    // CheckData must go last: the other two deletes find their receipts through it and would match
    // nothing once it was cleared. Both ends of the period are included.
    for (const QString &sql : {QStringLiteral("delete from CheckRows where CheckCod in ") + period,
                               QStringLiteral("delete from CheckPayTypes where CheckCod in ") + period,
                               QStringLiteral("delete from CheckData where DocDate between :FromDate and :ToDate")}) {
        db::Query q(KassaDatabase, sql);
        q.bind("FromDate", aFromDate).bind("ToDate", aToDate);
        q.exec();
    }
    transaction.commit();
}

// The shift number alone is not enough; both serial numbers must match too. A null SendedOffice
// counts as not sent.
bool TDBKassaDataModule::isSmenaSendedOffice(int Num, const TFRSerial &aFRSerial)
{
    db::Query q(KassaDatabase, QStringLiteral("select count(*) from Smena where DocNumber = :Num and "
                                              "FRSerialNumber = :FRSerialNumber and FNSerialNumber = :FNSerialNumber "
                                              "and SendedOffice = CAST(1 as BOOL)"));
    q.bind("Num", Num).bind("FRSerialNumber", aFRSerial.FRSerialNumber).bind("FNSerialNumber", aFRSerial.FNSerialNumber);
    return q.scalar().toInt() > 0;
}
