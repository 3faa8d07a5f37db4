/*
 * Opens the marking database and moves documents between TCRPTDoc objects and rows of CRPTDocs.
 * ConnnectDB has to succeed before the other methods are used, since they work on the one Database
 * connection. Column lists, loading and saving come from the table description CRPTDocsTable(), so
 * the code here only finds the row and guards the transaction.
 */
#include "crpt/crptdbdatamodule.h"

#include "core/db/sqltext.h"
#include "core/db/table.h"
#include "core/db/transaction.h"
#include "core/settings/options.h"
#include "crpt/crptdoc.h"
#include "crpt/crpttables.h"

#include <stdexcept>

namespace {

// Prefers the message a db::Error carries; other exceptions give their what() text, read as UTF-8.
QString failureText(const std::exception &e)
{
    if (auto *dbe = dynamic_cast<const db::Error *>(&e))
        return dbe->message();
    return QString::fromUtf8(e.what());
}

} // namespace

void TCRPTDBDataModule::ConnnectDB(bool aCreateTables)
{
    Database.close();
    if (aCreateTables && Options->itsPGSQL) {
        try {
            // A separate connection is needed because the database about to be created cannot be
            // the one connected to. It closes with this block, before the real open.
            db::Connection server(QStringLiteral("MIRVALT"));
            // The name comes from the settings: an identifier, never SQL.
            server.execScript(QStringLiteral("create database ") +
                              db::quoteIdentifier(Options->SQLDBName, db::Dialect::PostgreSQL));
        } catch (const std::exception &) {
            // Above all: it exists already.
        }
    }
    try {
        Database.open(QStringLiteral("MIRVALT-CRPT"));
        if (aCreateTables)
            CreateCRPTTables(Database);
        else   // a damaged file opens lazily: one read proves it is a database
            Database.exec(Database.isPostgres() ? QStringLiteral("select 1")
                                                : QStringLiteral("select count(*) from sqlite_master"));
    } catch (const std::exception &e) {
        // A failed attempt must not leave a half-usable connection open behind the exception.
        Database.close();
        throw std::runtime_error((QStringLiteral("Ошибка подключения базы данных: \n\r") + failureText(e)).toStdString());
    }
}

std::unique_ptr<db::Query> TCRPTDBDataModule::CreateQuery()
{
    return std::make_unique<db::Query>(Database, QString());
}

bool TCRPTDBDataModule::SaveDoc(TCRPTDoc &aDoc)
{
    const auto &table = CRPTDocsTable();
    db::Transaction tx(Database);
    // Should several rows share the ID, the order makes the one with the lowest Cod the row that
    // is updated.
    db::Query q(Database, QStringLiteral("select Cod from CRPTDocs where ID = :ID order by Cod"));
    q.bind("ID", aDoc.ID);
    const bool found = q.next();
    const int cod = found ? q["Cod"].toInt() : 0;
    q.close();
    // The table's save writes the key into the record it is given.
    TCRPTDoc &doc = aDoc;
    const int callersCod = doc.Cod;
    // The save works with the row's key, not the caller's, so the caller's value is put back on
    // both the normal and the failing path.
    doc.Cod = cod;
    try {
        table.save(Database, doc, found);
    } catch (...) {
        doc.Cod = callersCod;
        throw;
    }
    doc.Cod = callersCod;
    tx.commit();
    return true;
}

bool TCRPTDBDataModule::SaveDocList(const TCRPTDocList &aDocList)
{
    db::Transaction tx(Database);
    // SaveDoc opens its own transaction inside this one, so db::Transaction has to allow nesting
    // on one connection.
    for (const auto &d : aDocList)
        SaveDoc(*d);
    tx.commit();
    return true;
}

bool TCRPTDBDataModule::LoadDoc(int aCod, TCRPTDoc &aDoc)
{
    const auto &table = CRPTDocsTable();
    db::Query q(Database, QStringLiteral("select %1 from CRPTDocs where Cod = :Cod").arg(table.selectList(false)));
    q.bind("Cod", aCod);
    if (!q.next())
        return false;
    db::ColumnMap map(table.columnNames());
    table.load(q, aDoc, map);
    return true;
}
