#pragma once

#include <QObject>
#include <QString>

// The cloud sync module; the cloud back office comes with the background
// services. Until then the account calls say that no cloud is reachable.
class TSyncDataModule : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Raises the server's error text on failure.
    virtual void LoginUser(const QString &user, const QString &password);
    virtual bool createNewUser(const QString &user, const QString &password, const QString &email);
    virtual void Logout() {}
};

extern TSyncDataModule *SyncDataModule;
