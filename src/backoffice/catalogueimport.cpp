/*
 * Takes a catalogue read from its first card to the inventory at its end. Cards pass through one
 * open batch, and Stop, Fail and ClearGoods commit it before anything else. Stock rows only gather
 * in Invent during the read and reach the database in Finish, so a stopped or failed read fixes no
 * rests. Finish does not commit the batch, so the caller has to call CommitBatch first.
 */
#include "backoffice/catalogueimport.h"

#include "backoffice/dbbackdatamodule.h"
#include "backoffice/exchangedatamodule.h"
#include "catalog/dbkassadatamodule.h"
#include "core/critical.h"
#include "core/db/query.h"
#include "core/log.h"
#include "core/settings/options.h"

#include <stdexcept>

namespace {
const QString Tag = QStringLiteral("LoadProductTh");
const QString Prefix = QStringLiteral("Ошибка загрузки справочника: ");
} // namespace

TCatalogueImport::TCatalogueImport(TExchangeDataModule &aExchange)
    : Ex(aExchange), Params(aExchange.ExchangeOptions), DB(aExchange.DB()), Stock(Options->RestsControlType() > 0),
      Batch(DB.KassaDatabase, aExchange.BatchSize)
{
    LookUp = db::Query(DB.KassaDatabase, QStringLiteral("select count(*) from Products")).scalar().toInt() > 0;
}

void TCatalogueImport::Save(TProduct &card)
{
    Batch.Begin();
    Ex.SaveProduct(card);
    Batch.Written();
}

void TCatalogueImport::CommitBatch()
{
    Batch.Commit();
}

void TCatalogueImport::AddStockRow(const TProduct &card)
{
    // Without LoadZeroRests a card with Rest 0 or -2 adds no row; with it both do, so negative
    // stock is loaded too.
    if (Stock && Params.LoadRests && (card.Rest > 0 || Params.LoadZeroRests)) {
        auto row = std::make_unique<TInventRow>();
        row->Product.Cod = card.Cod;
        row->RealQuantity = card.Rest;
        Invent.Rows.push_back(std::move(row));
    }
}

int TCatalogueImport::GroupCod(const QString &exchangeCod)
{
    auto it = Groups.constFind(exchangeCod);
    if (it != Groups.constEnd())
        return *it;
    // The lowest Cod wins when cards share the code. A miss is not cached, so a group saved later
    // in the same read is still found.
    db::Query q(DB.KassaDatabase, QStringLiteral("select Cod from Products where ExchangeCod = :ExchangeCod "
                                                 "order by Cod limit 1"));
    q.bind("ExchangeCod", exchangeCod);
    if (!q.next())
        return 0;
    const int cod = q[0].toInt();
    Groups.insert(exchangeCod, cod);
    return cod;
}

void TCatalogueImport::ClearGoods(const QString &FileName, int index)
{
    // Committed first, so the cards saved before the command are in the list being cleared.
    CommitBatch();
    Log().Warn(QStringLiteral("Очистка справочника товаров по команде: файл %1, строка %2").arg(FileName).arg(index + 1),
               Tag);
    QMutexLocker locked(&Critical->DBKassaCriticalSection);
    if (Params.ClearFlagAllProduct)
        DB.ClearProductList(db::SqlCondition());
    else
        DB.ClearProductList(db::SqlCondition("(Imported = CAST(1 as BOOL))"));
    LookUp = false;
}

bool TCatalogueImport::Stop()
{
    CommitBatch();
    Ex.FreeTables();
    return false;
}

void TCatalogueImport::Fail(const std::exception &e)
{
    CommitBatch();   // what was saved before the error stays
    Ex.FreeTables();
    // The thread that runs the load logs it.
    const QString text = QString::fromUtf8(e.what());
    // Text that already has the prefix passes unchanged, so it never appears twice.
    throw std::runtime_error((text.startsWith(Prefix) ? text : Prefix + text).toStdString());
}

void TCatalogueImport::Finish(const QDateTime &fixedAt)
{
    Ex.FreeTables();
    if (Stock)
        FixRests(Invent, fixedAt);
}

void TCatalogueImport::FixRests(TInvent &invent, const QDateTime &fixedAt)
{
    if (invent.Rows.empty())
        return;
    TDBBackDataModule back;
    back.ConnectDB(false);
    // Fixed at 14:30, the inventory is dated 00:00 of that day and accepted at 14:30.
    invent.DocDate = QDateTime(fixedAt.date(), QTime(0, 0));
    back.SaveRests(fixedAt, invent);
    invent.Notes = QStringLiteral("Фиксация при загрузке справочника товаров");
    invent.Accepted = true;
    invent.AcceptDate = fixedAt;
    back.SaveInvent(invent, true);
}
