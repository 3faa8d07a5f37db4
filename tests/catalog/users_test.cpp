/*
 * Checks how user records are stored, loaded and matched against a password, with no window
 * involved. The fixture opens a TDBUsersDataModule on the test database, and tests compare what it
 * returns with direct queries on Users. LoadUser and LoadUsersList fetch records, while the rights
 * are read by LoadUserOptions, which goes by Cod, so that key must be set first. Passwords are
 * tested on TUser alone and through TUserLogin::CheckLogin, which also writes an upgraded hash
 * back to the row.
 */
#include "catalog/dbusersdatamodule.h"
#include "catalog/userlogin.h"
#include "catalogtestsupport.h"
#include "core/utils.h"

namespace {

class UsersTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        KassaDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Created only once the base fixture is known to be ready, and released before it in
        // TearDown, because the module works on the database that the fixture provides.
        users = std::make_unique<TDBUsersDataModule>();
        users->ConnnectDB(false);
    }
    void TearDown() override
    {
        users.reset();
        KassaDBTest::TearDown();
    }
    std::unique_ptr<TDBUsersDataModule> users;
};

TEST_P(UsersTest, AnAdministratorIsMadeOnceWithHisRights)
{
    EXPECT_FALSE(users->User.admin);   // nobody has logged in
    EXPECT_FALSE(users->User.ZReport);
    TUserList list;
    // Loading from an empty table creates the administrator. The second load below must find that
    // row and add none, and must replace the contents of the list, not append to them.
    users->LoadUsersList(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->name, "Администратор");
    EXPECT_TRUE(list[0]->admin);
    EXPECT_GT(list[0]->Cod, 0);
    users->LoadUsersList(list);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(count("select count(*) from Users"), 1);
    EXPECT_TRUE(list[0]->CheckPassword(""));   // an empty password, stored as a hash
    EXPECT_TRUE(list[0]->HasPasswordHash());

    TUser admin;
    // Only the key is filled in, so the rights checked next can have come from nowhere but the
    // stored options.
    admin.Cod = list[0]->Cod;
    users->LoadUserOptions(admin);
    EXPECT_TRUE(admin.ZReport && admin.ManualDiscount && admin.UseEGAIS && admin.Rests);
    const QString text = db::Query(kassa->KassaDatabase, "select Options from Users").scalar().toString();
    // Fixes the layout of the stored text: the EGAIS section first, then KASSA starting with INN
    // and AddProduct. Changing the order of the keys fails here even if the rights still load.
    EXPECT_TRUE(text.startsWith("[EGAIS]\nUseEGAIS=1\n"));
    EXPECT_TRUE(text.contains("\n[KASSA]\nINN=\nAddProduct=1\n"));
}

TEST_P(UsersTest, RightsRoundTripAndDefaults)
{
    TUser cashier;
    cashier.SetAllRights(true);
    cashier.name = "Кассир";
    cashier.admin = false;
    // The one right turned off among those checked, so a load that ignored the stored text and
    // granted everything would be caught.
    cashier.ManualDiscount = false;
    cashier.INN = "500100732259";
    cashier.CardNumber = "777";
    cashier.NameForFR = "Кассир Иванова";
    cashier.ExchangeCod = "K1";
    cashier.SetPassword("1234");
    // Saving a new record inserts a row and puts its key into Cod, which later calls need.
    users->SaveUser(cashier);
    ASSERT_GT(cashier.Cod, 0);
    EXPECT_NE(db::Query(kassa->KassaDatabase, "select Pass from Users").scalar().toString(), "1234");

    TUser back;
    ASSERT_TRUE(users->LoadUser("777", back));
    EXPECT_EQ(back.Cod, cashier.Cod);
    EXPECT_EQ(back.name, "Кассир");
    EXPECT_EQ(back.NameForFR, "Кассир Иванова");
    EXPECT_FALSE(back.admin);
    users->LoadUserOptions(back);
    EXPECT_FALSE(back.ManualDiscount);
    EXPECT_TRUE(back.addProduct && back.EditProduct && back.XReport && back.ZReport && back.CheckArhiv &&
                back.Reports && back.ShowRests && back.AcceptEGAISTTN && back.AcceptDifferencesEGAISTTN &&
                back.DeAcceptEGAISTTN && back.RestsChangeEGAIS && back.ReturnCheck && back.CorrectionCheck &&
                back.CashInCome && back.CashOutCome && back.DeleteRows && back.CancelCheck && back.LayOffCheck &&
                back.LayOffEdit && back.addFromCheck && back.Rests && back.UseEGAIS);
    EXPECT_EQ(back.INN, "500100732259");
    EXPECT_TRUE(back.CheckPassword("1234"));
    // The right password with one more character, which rules out a match on the beginning alone.
    EXPECT_FALSE(back.CheckPassword("12345"));

    TUser none;
    // A marker: a search that finds nothing must return false and leave the passed record as it
    // was. The same record is then filled by the search that succeeds.
    none.name = "untouched";
    EXPECT_FALSE(users->LoadUser("", none));
    EXPECT_FALSE(users->LoadUser("000", none));
    EXPECT_FALSE(users->LoadUserByExchangeCod("K2", none));
    EXPECT_EQ(none.name, "untouched");
    EXPECT_TRUE(users->LoadUserByExchangeCod("K1", none));
    EXPECT_EQ(none.Cod, cashier.Cod);

    // No stored rights, or text that is not ini: every right, no INN.
    for (const char *options : {"", "garbage ]]] [", "[KASSA]\nZReport=yes"}) {
        // Written directly, since SaveUser would produce well-formed text. In the last sample only
        // ZReport has a value, yet ManualDiscount and UseEGAIS are expected too: a right missing
        // from the text counts as granted.
        users->KassaDatabase.exec("update Users set Options = :O", {{"O", QString::fromLatin1(options)}});
        TUser u;
        // All rights start off, so each one found on afterwards was set by the load.
        u.SetAllRights(false);
        u.Cod = cashier.Cod;
        users->LoadUserOptions(u);
        EXPECT_TRUE(u.ManualDiscount && u.ZReport && u.UseEGAIS) << options;
        EXPECT_EQ(u.INN, "") << options;
    }
    EXPECT_TRUE(users->DeleteUser(cashier.Cod));
    EXPECT_EQ(count("select count(*) from Users"), 0);
}

TEST_P(UsersTest, SetUserTakesKeyAndRights)
{
    TUser a, b;
    a.SetAllRights(true);
    b.SetAllRights(true);
    a.name = "Первый";
    b.name = "Второй";
    b.XReport = false;
    users->SaveUser(a);
    users->SaveUser(b);
    TUser chosen;
    // The record carries a key and a name but no rights. SetUser has to fetch them by Cod: ZReport
    // on and XReport off match the second user, not a blank record or the first one.
    chosen.Cod = b.Cod;
    chosen.name = "Второй";
    users->SetUser(chosen);
    EXPECT_EQ(users->User.Cod, b.Cod);
    EXPECT_EQ(users->User.name, "Второй");
    EXPECT_FALSE(users->User.XReport);
    EXPECT_TRUE(users->User.ZReport);

    // A stale key gets the new row's, so the rights land on this user.
    TUser stale;
    // No row has this key, so saving cannot update anything; it inserts and replaces 999 with the
    // new key.
    stale.Cod = 999;
    stale.name = "Новый";
    stale.Reports = false;
    users->SaveUser(stale);
    EXPECT_NE(stale.Cod, 999);
    TUser check;
    check.Cod = stale.Cod;
    users->LoadUserOptions(check);
    EXPECT_FALSE(check.Reports);
    users->DeleteAllUsers();
    EXPECT_EQ(count("select count(*) from Users"), 0);
}

TEST(UserTest, PasswordsAreHashedAndOldFormsAcceptedOnce)
{
    TUser u;
    u.SetPassword("секрет");
    EXPECT_TRUE(u.pass.startsWith("$argon2id$"));
    EXPECT_FALSE(u.pass.contains("секрет"));
    // Starts as true, so finding false shows that CheckPassword sets the flag itself when the hash
    // is already in the new form.
    bool upgrade = true;
    EXPECT_TRUE(u.CheckPassword("секрет", &upgrade));
    EXPECT_FALSE(upgrade);
    EXPECT_FALSE(u.CheckPassword("Секрет"));
    TUser same;
    same.SetPassword("секрет");
    EXPECT_NE(same.pass, u.pass);   // salted

    TUser clear;
    clear.pass = "1234";   // as an older database keeps it
    EXPECT_TRUE(clear.CheckPassword("1234", &upgrade));
    EXPECT_TRUE(upgrade);
    // The flag is still true from the call before. A wrong password has to clear it, or a caller
    // might store an upgrade for a refused login.
    EXPECT_FALSE(clear.CheckPassword("123", &upgrade));
    EXPECT_FALSE(upgrade);
    TUser sha;
    // Old hashes are accepted in upper-case hex as well.
    sha.pass = TextSHA1("1234").toUpper();
    EXPECT_TRUE(sha.CheckPassword("1234", &upgrade));
    EXPECT_TRUE(upgrade);
    EXPECT_FALSE(sha.CheckPassword("4321"));

    TUser copy;
    // Assign takes over the password but keeps the key of the target, so a copied record still
    // points at its own row.
    copy.Cod = 5;
    copy.Assign(u);
    EXPECT_EQ(copy.Cod, 5);
    EXPECT_EQ(copy.pass, u.pass);
}

// A stored value shaped as an old unsalted SHA-1 is a hash, never a
// password: typing it is refused and leaves the row as it was; the real
// password logs in once and is then stored salted.
TEST_P(UsersTest, LegacyHashIsComparedOnlyAsAHash)
{
    for (const QString &stored : {TextSHA1("1234").toUpper(), TextSHA1("1234").toLower()}) {
        SCOPED_TRACE(stored.toStdString());
        // The previous round ends with an upgraded row, so each spelling of the hash starts from a
        // fresh one, inserted directly to bypass the hashing of SetPassword.
        users->DeleteAllUsers();
        users->KassaDatabase.exec("insert into Users (Name, Pass, Admin) values ('Старый', :P, :A)",
                                  {{"P", stored}, {"A", false}});
        // Returns a copy, since the list that owns the records ends with the call. If the name is
        // missing it returns a blank record, whose password cannot equal the stored one.
        const auto load = [this] {
            TUserList list;
            users->LoadUsersList(list);
            for (auto &u : list)
                if (u->name == "Старый")
                    return *u;
            return TUser();
        };
        TUser u = load();
        // Typing the stored text is tried as it is and in both letter cases, because hex compares
        // without regard to case and any of the three could slip through.
        struct Typed {
            QString text;
            bool in;
        } attempts[] = {{stored, false}, {stored.toLower(), false}, {stored.toUpper(), false}, {"", false}};
        for (const Typed &t : attempts)
            EXPECT_EQ(TUserLogin::CheckLogin(*users, u, t.text), t.in) << t.text.toStdString();
        // Loaded again from the database, as the record in memory would not show a changed row.
        EXPECT_EQ(load().pass, stored);   // nothing upgraded by a refused try
        EXPECT_TRUE(TUserLogin::CheckLogin(*users, u, "1234"));
        const TUser after = load();
        EXPECT_TRUE(after.HasPasswordHash());
        EXPECT_TRUE(after.CheckPassword("1234"));
        // After the upgrade the old hash text is still no password.
        EXPECT_FALSE(after.CheckPassword(stored));
    }
}

TEST(UserTest, ARecordStartsWithNoRight)
{
    TUser u;
    TUser all;
    all.SetAllRights(true);
    EXPECT_FALSE(u.admin);
    // Shows that OptionsText does depend on the rights; without this the equality at the end would
    // prove nothing.
    EXPECT_NE(u.OptionsText(), all.OptionsText());
    TUser none;
    none.SetAllRights(false);
    EXPECT_EQ(u.OptionsText(), none.OptionsText());
}

// Only the TEST_P cases belong to this suite; the plain UserTest cases use no fixture and no
// database.
MIRVALT_DB_TEST_SUITE(UsersTest);

} // namespace
