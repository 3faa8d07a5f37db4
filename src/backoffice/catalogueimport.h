#pragma once

#include "backoffice/goodsbatch.h"
#include "backoffice/invent.h"

#include <QHash>
#include <QString>
#include <exception>

class TDBKassaDataModule;
class TExchangeDataModule;
class TProduct;
struct TExchangeParams;

// The steps the catalogue readers share: goods saved in batches, the stock
// row of each saved card, the group cards by exchange code, the goods list
// cleared on the file's command, the end of a read (stopped, failed or whole)
// and the stock read fixed as one accepted inventory.
class TCatalogueImport {
public:
    explicit TCatalogueImport(TExchangeDataModule &aExchange);

    // The card saved in the open batch.
    void Save(TProduct &card);
    void CommitBatch();
    // The saved card's stock row, when the channel loads rests.
    void AddStockRow(const TProduct &card);
    // The key of the card with that exchange code (a group's), 0 without one.
    int GroupCod(const QString &exchangeCod);
    // The goods the channel's options name removed, logged with the place
    // of the command.
    void ClearGoods(const QString &FileName, int index);
    // A read ended by the user: False, the batch committed.
    bool Stop();
    // The batch committed (what was saved stays); raises the error as
    // "Ошибка загрузки справочника: " + its text.
    [[noreturn]] void Fail(const std::exception &e);
    // A whole read: the stock rows fixed as rests at that moment, the
    // inventory dated that day and accepted then.
    void Finish(const QDateTime &fixedAt);
    // The loaded stock as rests at that moment and as an accepted inventory
    // of that day (nothing without rows).
    static void FixRests(TInvent &invent, const QDateTime &fixedAt);

    TExchangeDataModule &Ex;
    const TExchangeParams &Params;
    TDBKassaDataModule &DB;
    // The register's stock is kept.
    const bool Stock;
    // Cards are looked up before they are saved (false once the list is empty).
    bool LookUp = false;

private:
    TGoodsBatch Batch;
    TInvent Invent;
    QHash<QString, int> Groups;
};
