#pragma once

#include "catalog/user.h"
#include "core/db/columnmap.h"
#include "core/db/connection.h"
#include "core/db/query.h"

#include <QObject>
#include <QString>

// The users of the register database (table Users) and the logged-in user.
// The rights are kept as ini text in the column Options.
class TDBUsersDataModule : public QObject {
    Q_OBJECT
public:
    explicit TDBUsersDataModule(QObject *parent = nullptr);
    ~TDBUsersDataModule() override;

    // Opens "MIRVALT-KASSA" and, when asked, runs the table script.
    void ConnnectDB(bool aCreateTables);
    void StartTransaction() { KassaDatabase.startTransaction(); }
    bool InTransaction() const { return KassaDatabase.inTransaction(); }
    void Commit() { KassaDatabase.commit(); }
    void Rollback() { KassaDatabase.rollback(); }
    int GetLastRowID() { return int(KassaDatabase.lastInsertId()); }
    db::Query CreateQuery(const QString &sql) { return db::Query(KassaDatabase, sql); }

    // Every user by name; a list without an administrator gets one, stored.
    void LoadUsersList(TUserList &List);
    bool LoadUser(const QString &CardNumber, TUser &aUser);
    // Leaves the user as it was when there is none.
    bool LoadUserByExchangeCod(const QString &ExchangeCod, TUser &aUser);
    // The row without rights and INN.
    void LoadUserQuery(db::Query &query, TUser &aUser);
    void LoadUserOptions(TUser &aUser);
    void SaveUser(TUser &aUser);
    void SaveUserOptions(int Cod, const TUser &aUser);
    // Makes the given user (with its rights, loaded here, and key) the
    // logged-in one: every login (list, password, card) ends here.
    void SetUser(TUser &aUser);
    bool DeleteUser(int Cod);
    void DeleteAllUsers();
    void SaveUsersList() {}   // reserved

    db::Connection KassaDatabase;
    // The logged-in user: no rights until someone logs in.
    TUser User;

private:
    db::ColumnMap m_userColumns;
};

extern TDBUsersDataModule *DBUsersDataModule;
