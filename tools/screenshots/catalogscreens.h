#pragma once

#include <QSize>
#include <QString>
#include <memory>

class QWidget;
class TDBUsersDataModule;

// The register's reference screens over a throwaway register database in the
// data folder.
class CatalogScreens {
public:
    explicit CatalogScreens(const QString &dataDir);
    ~CatalogScreens();

    enum class Users { Login, Password, Admin, Editor };
    QWidget *usersFrame(QSize size, Users kind);

private:
    std::unique_ptr<TDBUsersDataModule> m_users;
};
