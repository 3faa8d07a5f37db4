#pragma once

// Shared by the catalogue readers' fuzz targets: a register database in a
// temporary folder, and one file's text read into it by the reader: any text
// gives saved goods or a clean error, never a crash, and an error always
// names itself as a catalogue load error.
#include "backoffice/exchangedatamodule.h"
#include "catalog/dbkassadatamodule.h"
#include "fuzzhome.h"
#include "fuzzkit.h"

#include <memory>
#include <stdexcept>

namespace cataloguefuzz {

struct State {
    fuzzkit::Home home;
    std::unique_ptr<TExchangeDataModule> ex;

    State()
    {
        home.sqlite("MIRVALT-KASSA", "KassaDB.db");
        home.sqlite("MIRVALT-EGAIS", "EgaisDB.db");
        TDBKassaDataModule kassa;
        kassa.ConnectDB(true);
        ex = std::make_unique<TExchangeDataModule>();
        ex->ExchangeOptions.IgnoreClearFlag = false;
    }
};

template <class TReader>
int ReadOne(const uint8_t *data, size_t size)
{
    static State s;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        TReader(*s.ex).ImportText(bytes, QStringLiteral("fuzz.txt"));
    } catch (const std::runtime_error &e) {
        FUZZ_CHECK(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Ошибка загрузки справочника: ")),
                   "a reader error carries its prefix");
    }
    return 0;
}

} // namespace cataloguefuzz
