#include "catalog/check.h"
#include "catalog/dbkassadatamodule.h"
#include "core/db/connectiondef.h"
#include "core/db/connectiondefs.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "fiscal/kassacheckstore.h"
#include "fiscaltestsupport.h"
#include "kit/settingsscope.h"

#include <gtest/gtest.h>

// The program's store behind the registers: a receipt a register saves lands
// in the register database; with no database open nothing passes for stored.
TEST(KassaCheckStore, SavesIntoTheRegisterDatabaseAndRefusesWithoutOne)
{
    kit::SettingsScope settings;
    Options->BaseDir = settings.folder() + u'/';   // the EGAIS database is attached from here
    TKassaCheckStore store;
    TCheck check;
    check.AddRow(fiscaltest::row("10.00", 2).release());
    ASSERT_EQ(DBKassaDataModule, nullptr);
    EXPECT_FALSE(store.SaveCheck(check, false));

    db::ConnectionDefs::instance().add(QStringLiteral("MIRVALT-KASSA"),
                                       db::ConnectionDef::sqlite(settings.filePath(QStringLiteral("KassaDB.db"))));
    TDBKassaDataModule kassa;
    kassa.ConnectDB(true);
    DBKassaDataModule = &kassa;
    const bool saved = store.SaveCheck(check, false);
    DBKassaDataModule = nullptr;
    db::ConnectionDefs::instance().clear();
    ASSERT_TRUE(saved);
    EXPECT_GT(check.Cod, 0);
    EXPECT_EQ(db::Query(kassa.KassaDatabase, QStringLiteral("select count(*) from CheckRows")).scalar().toInt(), 1);
}
