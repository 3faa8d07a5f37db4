#pragma once

// What a fuzz target that reads into the program's databases starts from:
// the application object, a temporary folder, sealed settings there as the
// global Options and the locks as the global Critical.
#include "core/critical.h"
#include "core/db/connectiondefs.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

namespace fuzzkit {

struct Home {
    int argc = 1;
    char name[8] = "fuzz";
    char *argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    TCritical critical;

    Home()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"), EncryptedFile::keyFromText("fuzz key"));
        Options = options.get();
        Options->BaseDir = dir.path() + '/';
        Critical = &critical;
    }
    // A SQLite database of the folder under the connection's name.
    void sqlite(const char *connection, const char *file)
    {
        db::ConnectionDefs::instance().add(connection, db::ConnectionDef::sqlite(dir.filePath(file)));
    }
};

} // namespace fuzzkit
