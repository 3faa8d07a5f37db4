#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class TExchangeDataModule;

// A reader of the accounting program's catalogue files into the register
// database through the exchange module (its channel in ExchangeOptions).
// Goods are saved in transactions of the module's BatchSize; what was saved
// before an error stays. Progress(percent of lines read 0-100, text) is
// called on the reading thread; Terminated is asked before each line and
// ends the read with False, the file kept.
class TCatalogueReader {
public:
    using TProgress = std::function<void(double percent, const QString &text)>;

    TCatalogueReader(TExchangeDataModule &aExchange, TProgress aProgress = {}, std::function<bool()> aTerminated = {});
    virtual ~TCatalogueReader() = default;

    // False when the file does not exist or the read was ended; True after a
    // complete read, the file then deleted. Errors raise
    // "Ошибка загрузки справочника: " + the text, the file kept.
    bool Import(const QString &FileName);

    // The same from text, the file name only for messages; nothing is
    // deleted (fuzz target, tests).
    virtual bool ImportText(const QByteArray &bytes, const QString &FileName) = 0;

protected:
    TExchangeDataModule &Ex;
    TProgress Progress;
    std::function<bool()> Terminated;
};
