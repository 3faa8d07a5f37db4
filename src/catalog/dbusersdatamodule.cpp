#include "catalog/dbusersdatamodule.h"

#include "catalog/kassatables.h"

TDBUsersDataModule *DBUsersDataModule = nullptr;

TDBUsersDataModule::TDBUsersDataModule(QObject *parent) : QObject(parent)
{
    User.SetAllRights(false);
}

TDBUsersDataModule::~TDBUsersDataModule()
{
    KassaDatabase.close();
}

void TDBUsersDataModule::ConnnectDB(bool aCreateTables)
{
    KassaDatabase.close();
    KassaDatabase.open(QStringLiteral("MIRVALT-KASSA"));
    if (aCreateTables)
        CreateKassaTables(KassaDatabase);
}

void TDBUsersDataModule::LoadUsersList(TUserList &List)
{
    List.clear();
    bool haveAdmin = false;
    db::Query q(KassaDatabase, QStringLiteral("select * from Users order by Name"));
    while (q.next()) {
        auto user = std::make_unique<TUser>();
        LoadUserQuery(q, *user);
        haveAdmin = haveAdmin || user->admin;
        List.push_back(std::move(user));
    }
    q.close();
    if (haveAdmin)
        return;
    auto admin = std::make_unique<TUser>();
    admin->name = QStringLiteral("Администратор");
    admin->SetAllRights(true);
    admin->SetPassword(QString());
    SaveUser(*admin);
    List.push_back(std::move(admin));
}

bool TDBUsersDataModule::LoadUser(const QString &CardNumber, TUser &aUser)
{
    if (CardNumber.isEmpty())
        return false;
    db::Query q(KassaDatabase, QStringLiteral("select * from Users where CardNumber = :CardNumber"));
    q.bind("CardNumber", CardNumber);
    if (!q.next())
        return false;
    LoadUserQuery(q, aUser);
    return true;
}

bool TDBUsersDataModule::LoadUserByExchangeCod(const QString &ExchangeCod, TUser &aUser)
{
    db::Query q(KassaDatabase, QStringLiteral("select * from Users where ExchangeCod = :ExchangeCod"));
    q.bind("ExchangeCod", ExchangeCod);
    if (!q.next())
        return false;
    LoadUserQuery(q, aUser);
    return true;
}

void TDBUsersDataModule::LoadUserQuery(db::Query &q, TUser &aUser)
{
    aUser.Cod = q["Cod"].toInt();
    aUser.name = q["Name"].toString();
    aUser.pass = q["Pass"].toString();
    aUser.admin = q["Admin"].toBool();
    aUser.CardNumber = q["CardNumber"].toString();
    aUser.NameForFR = q["NameForFR"].toString();
    aUser.ExchangeCod = q["ExchangeCod"].toString();
}

void TDBUsersDataModule::LoadUserOptions(TUser &aUser)
{
    db::Query q(KassaDatabase, QStringLiteral("select Options from Users where Cod = :Cod"));
    q.bind("Cod", aUser.Cod);
    aUser.SetOptionsText(q.scalar().toString());
}

void TDBUsersDataModule::SaveUser(TUser &aUser)
{
    bool exists = false;
    if (aUser.Cod >= 1) {
        db::Query q(KassaDatabase, QStringLiteral("select count(*) from Users where Cod = :Cod"));
        q.bind("Cod", aUser.Cod);
        exists = q.scalar().toInt() > 0;
    }
    db::Query q(KassaDatabase,
                exists ? QStringLiteral("update Users set Name = :Name, Pass = :Pass, Admin = :Admin, "
                                        "CardNumber = :CardNumber, NameForFR = :NameForFR, ExchangeCod = :ExchangeCod "
                                        "where Cod = :Cod")
                       : QStringLiteral("insert into Users(Name, Pass, Admin, CardNumber, NameForFR, ExchangeCod) "
                                        "values(:Name, :Pass, :Admin, :CardNumber, :NameForFR, :ExchangeCod)"));
    q.bind("Name", aUser.name).bind("Pass", aUser.pass).bind("Admin", aUser.admin).bind("CardNumber", aUser.CardNumber)
        .bind("NameForFR", aUser.NameForFR).bind("ExchangeCod", aUser.ExchangeCod);
    if (exists)
        q.bind("Cod", aUser.Cod);
    q.exec();
    // A stale key gets the new row's, so the rights land on this user.
    if (!exists)
        aUser.Cod = GetLastRowID();
    SaveUserOptions(aUser.Cod, aUser);
}

void TDBUsersDataModule::SaveUserOptions(int Cod, const TUser &aUser)
{
    KassaDatabase.exec(QStringLiteral("update Users set Options = :Options where Cod = :Cod"),
                       {{QStringLiteral("Options"), aUser.OptionsText()}, {QStringLiteral("Cod"), Cod}});
}

void TDBUsersDataModule::SetUser(TUser &aUser)
{
    LoadUserOptions(aUser);
    User.Assign(aUser);
    // With the old key, storing a new password hash would write another
    // user's row.
    User.Cod = aUser.Cod;
}

bool TDBUsersDataModule::DeleteUser(int Cod)
{
    KassaDatabase.exec(QStringLiteral("delete from Users where Cod = :Cod"), {{QStringLiteral("Cod"), Cod}});
    return true;
}

void TDBUsersDataModule::DeleteAllUsers()
{
    KassaDatabase.exec(QStringLiteral("delete from Users"));
}
