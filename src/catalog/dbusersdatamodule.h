#pragma once

#include <QObject>

// The users database module; users and rights come with the register database.
class TDBUsersDataModule : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

extern TDBUsersDataModule *DBUsersDataModule;
