#include "edi/edidbdatamodule.h"

void TEDIDBDataModule::ConnnectDB(bool /*aCreateTables*/)
{
    EDIDatabase.close();
    EDIDatabase.open(QStringLiteral("MIRVALT-EDI"));
    // A damaged file opens lazily: one read proves it is a database.
    EDIDatabase.exec(EDIDatabase.isPostgres() ? QStringLiteral("select 1")
                                 : QStringLiteral("select count(*) from sqlite_master"));
}
