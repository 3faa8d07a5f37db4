#include "crpt/crptdbdatamodule.h"

void TCRPTDBDataModule::ConnnectDB(bool /*aCreateTables*/)
{
    CRPTDatabase.close();
    CRPTDatabase.open(QStringLiteral("MIRVALT-CRPT"));
    // A damaged file opens lazily: one read proves it is a database.
    CRPTDatabase.exec(CRPTDatabase.isPostgres() ? QStringLiteral("select 1")
                                 : QStringLiteral("select count(*) from sqlite_master"));
}
