#pragma once

#include "core/db/connection.h"

// The marking database (MarkDB.db). So far it only opens its file; the
// marking client brings its tables.
class TCRPTDBDataModule {
public:
    // Opens "MIRVALT-CRPT"; raises db::Error when the file cannot be opened.
    void ConnnectDB(bool aCreateTables);

    db::Connection CRPTDatabase;
};
