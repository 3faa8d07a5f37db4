/*
 * Opens an encrypted product catalogue and looks barcodes up in it. The fixture builds a small
 * SQLite file, seals its bytes with the test key as Goods.db, and the tests point
 * TDBGoodsDataModule at that folder. The key comes from an environment variable or, when that is
 * empty, from a key file, and it has to be in place before ConnnectDB is called. Failures to open
 * are expected as exceptions whose text tells the cause.
 */
#include "catalog/dbgoodsdatamodule.h"
#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "core/settings/encryptedfile.h"
#include "kit/files.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A reference catalogue sealed with the test key, in a folder of its own.
class GoodsDBTest : public testing::Test {
protected:
    // The plain database must be closed before its bytes are read, hence the inner block. The
    // journal mode DELETE keeps all data in the main file; with a write-ahead log, part of it
    // could sit in a second file and be missing from the image.
    void SetUp() override
    {
        const QString plain = dir.filePath("plain.db");
        {
            db::Connection c(db::ConnectionDef::sqlite(plain));
            // One barcode belongs to both products, with product 1 inserted first, so the lookup
            // has a real choice to make.
            c.execScript("create table Goods (Cod integer primary key, Name text);"
                         "create table Barcodes (Barcode text, ProductCod integer);"
                         "insert into Goods values (1, 'Молоко Луговое 1 л'), (2, 'Молоко Луговое 0,5 л');"
                         "insert into Barcodes values ('4600000000011', 1), ('4600000000011', 2), ('4600000000028', 2);"
                         "PRAGMA journal_mode=DELETE;");
        }
        image = kit::readFile(plain);
        EncryptedFile::write(dir.filePath("Goods.db"), EncryptedFile::keyFromText(kit::testKeyHex()), image);
    }

    kit::SettingsScope settings;
    kit::TempDir dir;
    kit::TempHome home;
    QByteArray image;
};

TEST_F(GoodsDBTest, FindsTheNameOfTheFirstRowOfABarcode)
{
    kit::EnvGuard key("MIRVALT_GOODS_KEY", kit::testKeyHex());
    TDBGoodsDataModule goods(dir.path());
    goods.ConnnectDB();
    TCloudProductInfo info;
    EXPECT_TRUE(goods.FindBarcode("4600000000011", info));
    EXPECT_EQ(info.name, QStringLiteral("Молоко Луговое 1 л"));
    EXPECT_EQ(info.barcode, QStringLiteral("4600000000011"));

    // A miss returns false and leaves the caller's record as it was. The searched text contains a
    // quote and an always-true condition: it has to be compared as a plain barcode, since pasted
    // into the SQL it would match rows.
    TCloudProductInfo untouched;
    untouched.name = "прежнее";
    EXPECT_FALSE(goods.FindBarcode("' or 1=1 --", untouched));
    EXPECT_EQ(untouched.name, QStringLiteral("прежнее"));
    // Opened read-only: nothing can change the catalogue.
    EXPECT_ANY_THROW(goods.CreateQuery("delete from Goods").exec());
}

TEST_F(GoodsDBTest, KeyFromAnOwnerOnlyFile)
{
    // The empty variable sends the module to the key file. The line break at the end of that file
    // is not taken as part of the key.
    kit::EnvGuard noKey("MIRVALT_GOODS_KEY", QByteArray());
    kit::writeFile(TDBGoodsDataModule::KeyFilePath(), kit::testKeyHex() + "\n");
    ::chmod(QFile::encodeName(TDBGoodsDataModule::KeyFilePath()).constData(), 0644);
    // The same object is used for both attempts: mode 0644 is refused, and after the change to
    // 0600 its second ConnnectDB succeeds, so a failed attempt leaves the module usable.
    TDBGoodsDataModule goods(dir.path());
    try {
        goods.ConnnectDB();
        FAIL() << "a key file open to others is refused";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("доступен другим пользователям")) << e.what();
    }
    ::chmod(QFile::encodeName(TDBGoodsDataModule::KeyFilePath()).constData(), 0600);
    goods.ConnnectDB();
    TCloudProductInfo info;
    EXPECT_TRUE(goods.FindBarcode("4600000000028", info));
}

TEST_F(GoodsDBTest, MissingOrWrongKeyAndDamagedFileRaiseClearErrors)
{
    struct Case {
        QByteArray key;
        bool damage;
        const char *expected;
    };
    // The damaged case has to stay last, because it rewrites Goods.db and the file is not restored
    // between cases.
    const Case cases[] = {
        {QByteArray(), false, "Не найден ключ справочника товаров"},
        {"другой ключ", false, "Ключ не подходит к справочнику товаров"},
        {kit::testKeyHex(), true, "не открыт"},
    };
    for (const Case &c : cases) {
        kit::EnvGuard key("MIRVALT_GOODS_KEY", c.key);
        if (c.damage) {
            QByteArray sealed = kit::readFile(dir.filePath("Goods.db"));
            // XOR with a non-zero value changes the byte whatever it held before.
            sealed[sealed.size() - 10] = char(sealed[sealed.size() - 10] ^ 0x55);
            kit::writeFile(dir.filePath("Goods.db"), sealed);
        }
        TDBGoodsDataModule goods(dir.path());
        try {
            goods.ConnnectDB();
            // ADD_FAILURE records the miss and goes on, so the remaining cases still run.
            ADD_FAILURE() << c.expected;
        } catch (const std::exception &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.expected))) << e.what();
        }
    }
}

TEST(SqliteImageTest, ADamagedImageIsAnErrorAtOpening)
{
    // SQLite puts off reading a database until its first use, so a bare open could accept these
    // bytes. The error has to come from the constructor, not from a later query.
    EXPECT_ANY_THROW({ db::Connection c(db::ConnectionDef::sqliteImage("Goods.db", QByteArray(8192, 'x'))); });
}

} // namespace
