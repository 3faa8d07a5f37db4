#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class TExchangeDataModule;

// Reads one catalogue file of the accounting program in the Frontol command
// format ("$$$" section headers, each followed by its records) into the
// register database through the exchange module (its channel in
// ExchangeOptions): goods with barcodes and alcohol codes, tax tables (for
// this file only), users, card types and cards; stock values become one
// accepted inventory. Goods are saved in transactions of the module's
// BatchSize; what was saved before an error stays. Progress: after every 101
// goods, barcodes or alcohol codes, Progress(percent of lines read 0-100,
// "Загружен товар: " + name / "Загружен штрихкод: " + code / "Загружен
// алкокод: " + code), called on the reading thread. Terminated is asked before
// each line; it ends the read with False, the file kept and no inventory.
class TAtolCatalogueReader {
public:
    using TProgress = std::function<void(double percent, const QString &text)>;

    TAtolCatalogueReader(TExchangeDataModule &aExchange, TProgress aProgress = {},
                         std::function<bool()> aTerminated = {});

    // False when the file does not exist or the read was ended; True after a
    // complete read, the file then deleted. Errors raise
    // "Ошибка загрузки справочника: " + the text, the file kept.
    bool Import(const QString &FileName);

    // The same from text, the file name only for messages; nothing is
    // deleted (fuzz target, tests).
    bool ImportText(const QByteArray &bytes, const QString &FileName);

private:
    TExchangeDataModule &Ex;
    TProgress Progress;
    std::function<bool()> Terminated;
};
