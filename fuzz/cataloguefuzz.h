#pragma once

// Shared by the catalogue readers' fuzz targets: a register database in a
// temporary folder, and one file's text read into it by the reader: any text
// gives saved goods or a clean error, never a crash, and an error always
// names itself as a catalogue load error.
#include "backoffice/exchangedatamodule.h"
#include "catalog/dbkassadatamodule.h"
#include "core/critical.h"
#include "core/db/connectiondefs.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "fuzzkit.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace cataloguefuzz {

struct State {
    int argc = 1;
    char name[24] = "fuzz_catalogue";
    char *argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    TCritical critical;
    std::unique_ptr<TExchangeDataModule> ex;

    State()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"), EncryptedFile::keyFromText("fuzz key"));
        Options = options.get();
        Options->BaseDir = dir.path() + '/';
        Critical = &critical;
        db::ConnectionDefs::instance().add("MIRVALT-KASSA", db::ConnectionDef::sqlite(dir.filePath("KassaDB.db")));
        db::ConnectionDefs::instance().add("MIRVALT-EGAIS", db::ConnectionDef::sqlite(dir.filePath("EgaisDB.db")));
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
