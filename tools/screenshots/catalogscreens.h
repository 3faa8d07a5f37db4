/*
 * Declares a class whose constructor fills the databases and whose public methods each return a
 * shown form over them.
 */
#pragma once

#include <QSize>
#include <QString>
#include <memory>

class QWidget;
class TDBKassaDataModule;
class TDBUsersDataModule;

// The register's reference screens over a throwaway register database in the
// data folder.
class CatalogScreens {
public:
    explicit CatalogScreens(const QString &dataDir);
    // Defined in the .cpp because unique_ptr needs the complete module types to delete them.
    ~CatalogScreens();

    enum class Users { Login, Password, Admin, Editor };
    QWidget *usersFrame(QSize size, Users kind);
    enum class Discount { Cards, Card, Types, Type, TypeChoice };
    QWidget *discountForm(QSize size, Discount kind);
    QWidget *cardsList(QSize size, bool item);
    QWidget *productLists(QSize size, bool item);
    QWidget *restrictDates(QSize size, bool item);

private:
    std::unique_ptr<TDBUsersDataModule> m_users;
    std::unique_ptr<TDBKassaDataModule> m_kassa;
    // Codes of the records the detail screens open, set by the constructor; 0 means none stored
    // yet.
    int m_cardCod = 0;
    int m_typeCod = 0;
    int m_pluListCod = 0;
    int m_restrictCod = 0;
};
