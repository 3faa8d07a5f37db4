#pragma once

#include "core/db/connection.h"

// The EDI database (EDIDB.db). So far it only opens its file; the EDI
// subsystem brings its tables.
class TEDIDBDataModule {
public:
    // Opens "MIRVALT-EDI"; raises db::Error when the file cannot be opened.
    void ConnnectDB(bool aCreateTables);

    db::Connection EDIDatabase;
};
