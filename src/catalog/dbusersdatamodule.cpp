/*
 * Reads and writes the rows of Users and holds the copy of the user who is logged in. The database
 * has to be opened through ConnnectDB before any of the loads or saves. The row loaders share one
 * select text and pass their result to LoadUserQuery, which fills a user without rights. Rights
 * travel apart from that: SetUser fetches them and only then copies the user into the shared User.
 */
#include "catalog/dbusersdatamodule.h"

#include "catalog/kassatables.h"

TDBUsersDataModule *DBUsersDataModule = nullptr;

namespace {

const QString &usersQuery()
{
    // Built on the first call, not at program start, when the table object in another source file
    // might not be constructed yet.
    static const QString sql = QStringLiteral("select ") + UsersTable().selectList() + QStringLiteral(" from Users");
    return sql;
}

} // namespace

TDBUsersDataModule::TDBUsersDataModule(QObject *parent) : QObject(parent), m_userColumns(UsersTable().columnNames())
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
    db::Query q(KassaDatabase, usersQuery() + QStringLiteral(" order by Name"));
    while (q.next()) {
        auto user = std::make_unique<TUser>();
        LoadUserQuery(q, *user);
        haveAdmin = haveAdmin || user->admin;
        List.push_back(std::move(user));
    }
    // The select is closed before SaveUser may write to the same table.
    q.close();
    if (haveAdmin)
        return;
    auto admin = std::make_unique<TUser>();
    admin->name = QStringLiteral("Администратор");
    admin->SetAllRights(true);
    admin->SetPassword(QString());
    SaveUser(*admin);
    // Appended after the sorted rows, so the created administrator stands last whatever its name.
    List.push_back(std::move(admin));
}

bool TDBUsersDataModule::LoadUser(const QString &CardNumber, TUser &aUser)
{
    // Users without a card may have an empty number stored, and an empty search would log in one
    // of them.
    if (CardNumber.isEmpty())
        return false;
    db::Query q(KassaDatabase, usersQuery() + QStringLiteral(" where CardNumber = :CardNumber"));
    q.bind("CardNumber", CardNumber);
    if (!q.next())
        return false;
    LoadUserQuery(q, aUser);
    return true;
}

bool TDBUsersDataModule::LoadUserByExchangeCod(const QString &ExchangeCod, TUser &aUser)
{
    db::Query q(KassaDatabase, usersQuery() + QStringLiteral(" where ExchangeCod = :ExchangeCod"));
    q.bind("ExchangeCod", ExchangeCod);
    if (!q.next())
        return false;
    LoadUserQuery(q, aUser);
    return true;
}

void TDBUsersDataModule::LoadUserQuery(db::Query &q, TUser &aUser)
{
    UsersTable().load(q, aUser, m_userColumns);
}

void TDBUsersDataModule::LoadUserOptions(TUser &aUser)
{
    db::Query q(KassaDatabase, QStringLiteral("select Options from Users where Cod = :Cod"));
    q.bind("Cod", aUser.Cod);
    aUser.SetOptionsText(q.scalar().toString());
}

void TDBUsersDataModule::SaveUser(TUser &aUser)
{
    // The row and its rights in one statement; a stale key gets the new
    // row's, so the rights land on this user.
    UsersTable().saveByKey(KassaDatabase, aUser);
}

void TDBUsersDataModule::SaveUserOptions(int Cod, const TUser &aUser)
{
    KassaDatabase.exec(QStringLiteral("update Users set Options = :Options where Cod = :Cod"),
                       {{QStringLiteral("Options"), aUser.OptionsText()}, {QStringLiteral("Cod"), Cod}});
}

void TDBUsersDataModule::SetUser(TUser &aUser)
{
    // Must precede Assign: the copy takes its rights from aUser.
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
