#pragma once

#include "core/db/connection.h"
#include "core/db/query.h"

#include <memory>

class TCRPTDoc;
class TCRPTDocList;

// The marking database (MarkDB.db, connection "MIRVALT-CRPT") and its table
// CRPTDocs. The connection belongs to the thread that opened it.
class TCRPTDBDataModule {
public:
    // Opens "MIRVALT-CRPT", with aCreateTables first the database (on
    // PostgreSQL) and its table; raises "Ошибка подключения базы данных: ...".
    void ConnnectDB(bool aCreateTables);

    std::unique_ptr<db::Query> CreateQuery();

    // By the operator's ID: a second save of one ID updates its row. aDoc.Cod
    // stays as it was. Failures raise.
    bool SaveDoc(TCRPTDoc &aDoc);
    bool SaveDocList(const TCRPTDocList &aDocList);
    // False, and aDoc untouched, when no row has that Cod.
    bool LoadDoc(int aCod, TCRPTDoc &aDoc);

    db::Connection Database;
};
