#pragma once

#include <QString>
#include <functional>

class TExchangeDataModule;

// Reads one goods file of the accounting program in the Shtrih-M cashier
// format into the register database through the exchange module (its
// channel in ExchangeOptions). Goods are saved in transactions of the
// module's BatchSize; what was saved before an error stays. Progress: after
// every 101 goods saved, Progress(percent of lines read 0-100, "Загружен
// товар: " + name), called on the reading thread. Terminated is asked
// before each line; it ends the read with False and keeps the file.
class TShtrihCatalogueReader {
public:
    using TProgress = std::function<void(double percent, const QString &text)>;

    TShtrihCatalogueReader(TExchangeDataModule &aExchange, TProgress aProgress = {},
                           std::function<bool()> aTerminated = {});

    // False when the file does not exist or the read was ended; True after a
    // complete read, the file then deleted. Errors raise
    // "Ошибка загрузки справочника: " + the text, the file kept.
    bool Import(const QString &FileName);

    // The same records from text, the file name only for messages; nothing
    // is deleted (fuzz target, tests).
    bool ImportText(const QByteArray &bytes, const QString &FileName);

private:
    TExchangeDataModule &Ex;
    TProgress Progress;
    std::function<bool()> Terminated;
};
