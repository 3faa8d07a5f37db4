// Discount cards and card types.
#include "catalog/dbkassadatamodule.h"

#include "core/barcodeutils.h"
#include "core/log.h"

#include <exception>

namespace {

const QString cardQuery = QStringLiteral(
    "select Cards.*, CardTypes.Cod as CardTypesCod, CardTypes.Name as CardTypesName, CardTypes.Notes as CardTypesNotes, "
    "CardTypes.ExchangeCod as CardTypesExchangeCod, CardTypes.* "
    "from Cards left join CardTypes on CardTypes.Cod = Cards.CardTypeCod");

const QString onlyActiveCondition = QStringLiteral(" and cast(Cards.Active as integer) = 1");

void loadCardType(db::Query &q, TCardType &t)
{
    t.Cod = q["Cod"].toInt();
    t.Name = q["Name"].toString();
    t.ExchangeCod = q["ExchangeCod"].toString();
    t.Notes = q["Notes"].toString();
    t.DiscountProc = q["DiscountProc"].toDouble();
    t.DiscountType = q["DiscountType"].toInt();
    t.PriceNum = q["PriceNumber"].toInt();
}

} // namespace

db::Query TDBKassaDataModule::GetCardsQuery()
{
    return db::Query(KassaDatabase, cardQuery + QStringLiteral(" order by Cards.Number"));
}

db::Query TDBKassaDataModule::GetCardTypesQuery()
{
    return db::Query(KassaDatabase, QStringLiteral("select * from CardTypes order by Name"));
}

void TDBKassaDataModule::LoadCardQuery(db::Query &q, TCard &aCard)
{
    // The card's own columns come first, so a shared name reads the card's.
    aCard.Cod = q["Cod"].toInt();
    aCard.Owner = q["Owner"].toString();
    aCard.Number = q["Number"].toString();
    aCard.NumberTo = q["NumberTo"].toString();
    aCard.Active = q["Active"].toBool();
    aCard.Notes = q["Notes"].toString();
    aCard.ExchangeCod = q["ExchangeCod"].toString();
    aCard.CardType.DiscountProc = q["DiscountProc"].toDouble();
    aCard.CardType.Name = q["CardTypesName"].toString();
    aCard.CardType.ExchangeCod = q["CardTypesExchangeCod"].toString();
    aCard.CardType.DiscountType = q["DiscountType"].toInt();
    aCard.CardType.PriceNum = q["PriceNumber"].toInt();
    aCard.CardType.Notes = q["CardTypesNotes"].toString();
    aCard.Phone = q["Phone"].toString();
    aCard.email = q["email"].toString();
    aCard.CardType.Cod = q["CardTypesCod"].toInt();
}

bool TDBKassaDataModule::LoadCard(int Cod, TCard &aCard)
{
    db::Query q(KassaDatabase, cardQuery + QStringLiteral(" where Cards.Cod = :Cod"));
    q.bind("Cod", Cod);
    if (!q.next())
        return false;
    LoadCardQuery(q, aCard);
    return true;
}

bool TDBKassaDataModule::LoadCard(const QString &aCardNumber, TCard &aCard, bool onlyActive)
{
    try {
        const QString active = onlyActive ? onlyActiveCondition : QString();
        {
            db::Query q(KassaDatabase, cardQuery + QStringLiteral(" where Cards.Number = :Number") + active);
            q.bind("Number", aCardNumber);
            if (q.next()) {
                LoadCardQuery(q, aCard);
                return true;
            }
        }
        // A printed card barcode carries a check digit after the number.
        QString digits;
        if (IsValidEAN(aCardNumber)) {
            digits = aCardNumber.left(aCardNumber.size() - 1);
        } else {
            bool ok = false;
            aCardNumber.toLongLong(&ok);
            if (!ok)
                return false;
            digits = aCardNumber;
        }
        bool ok = false;
        const qint64 value = digits.toLongLong(&ok);
        if (!ok)
            return false;
        // PostgreSQL cannot cast a number with letters: such rows hold no range.
        const QString number = isPG() ? QStringLiteral("cast(substring(Cards.Number from '^[0-9]{1,18}') as bigint)")
                                      : QStringLiteral("cast(Cards.Number as integer)");
        const QString numberTo = isPG() ? QStringLiteral("cast(substring(Cards.NumberTo from '^[0-9]{1,18}') as bigint)")
                                        : QStringLiteral("cast(Cards.NumberTo as integer)");
        db::Query q(KassaDatabase, cardQuery + QStringLiteral(" where Cards.NumberTo <> '' and %1 <= :Value and %2 >= :Value")
                                                   .arg(number, numberTo) + active);
        q.bind("Value", value);
        if (!q.next())
            return false;
        LoadCardQuery(q, aCard);
        return true;
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QString());
        return false;
    }
}

bool TDBKassaDataModule::LoadCardByExchangeCod(const QString &aExchangeCod, TCard &aCard)
{
    db::Query q(KassaDatabase, cardQuery + QStringLiteral(" where Cards.ExchangeCod = :ExchangeCod"));
    q.bind("ExchangeCod", aExchangeCod);
    if (!q.next())
        return false;
    LoadCardQuery(q, aCard);
    return true;
}

void TDBKassaDataModule::SaveCard(TCard &aCard)
{
    bool exists = false;
    if (aCard.Cod >= 1) {
        db::Query q(KassaDatabase, QStringLiteral("select count(*) from Cards where Cod = :Cod"));
        q.bind("Cod", aCard.Cod);
        exists = q.scalar().toInt() > 0;
    }
    db::Query q(KassaDatabase,
                exists ? QStringLiteral("update Cards set Owner = :Owner, ExchangeCod = :ExchangeCod, Number = :Number, "
                                        "NumberTo = :NumberTo, Active = :Active, CardTypeCod = :CardTypeCod, "
                                        "Notes = :Notes, Phone = :Phone, email = :email where Cod = :Cod")
                       : QStringLiteral("insert into Cards(Owner, ExchangeCod, Number, NumberTo, Active, CardTypeCod, "
                                        "Notes, Phone, email) values(:Owner, :ExchangeCod, :Number, :NumberTo, :Active, "
                                        ":CardTypeCod, :Notes, :Phone, :email)"));
    q.bind("Owner", aCard.Owner).bind("ExchangeCod", aCard.ExchangeCod).bind("Number", aCard.Number)
        .bind("NumberTo", aCard.NumberTo).bind("Active", aCard.Active).bind("CardTypeCod", aCard.CardType.Cod)
        .bind("Notes", aCard.Notes).bind("Phone", aCard.Phone).bind("email", aCard.email);
    if (exists)
        q.bind("Cod", aCard.Cod);
    q.exec();
    if (!exists)
        aCard.Cod = GetLastRowID();
}

void TDBKassaDataModule::DeleteCard(int aCod)
{
    KassaDatabase.exec(QStringLiteral("delete from Cards where Cod = :Cod"), {{QStringLiteral("Cod"), aCod}});
}

void TDBKassaDataModule::DeleteAllCards()
{
    KassaDatabase.exec(QStringLiteral("delete from Cards"));
}

bool TDBKassaDataModule::LoadCardType(int Cod, TCardType &aCardType)
{
    aCardType = TCardType();
    db::Query q(KassaDatabase, QStringLiteral("select * from CardTypes where Cod = :Cod"));
    q.bind("Cod", Cod);
    if (q.next())
        loadCardType(q, aCardType);
    return true;
}

bool TDBKassaDataModule::LoadCardTypeByExchangeCod(const QString &ExchangeCod, TCardType &aCardType)
{
    db::Query q(KassaDatabase, QStringLiteral("select * from CardTypes where ExchangeCod = :ExchangeCod"));
    q.bind("ExchangeCod", ExchangeCod);
    if (!q.next())
        return false;
    loadCardType(q, aCardType);
    return true;
}

void TDBKassaDataModule::SaveCardType(TCardType &aCardType)
{
    bool exists = false;
    if (aCardType.Cod >= 1) {
        db::Query q(KassaDatabase, QStringLiteral("select count(*) from CardTypes where Cod = :Cod"));
        q.bind("Cod", aCardType.Cod);
        exists = q.scalar().toInt() > 0;
    }
    db::Query q(KassaDatabase,
                exists ? QStringLiteral("update CardTypes set Name = :Name, Notes = :Notes, ExchangeCod = :ExchangeCod, "
                                        "DiscountProc = :DiscountProc, DiscountType = :DiscountType, "
                                        "PriceNumber = :PriceNumber where Cod = :Cod")
                       : QStringLiteral("insert into CardTypes(Name, Notes, ExchangeCod, DiscountProc, DiscountType, "
                                        "PriceNumber) values(:Name, :Notes, :ExchangeCod, :DiscountProc, "
                                        ":DiscountType, :PriceNumber)"));
    q.bind("Name", aCardType.Name).bind("Notes", aCardType.Notes).bind("ExchangeCod", aCardType.ExchangeCod)
        .bind("DiscountProc", aCardType.DiscountProc).bind("DiscountType", aCardType.DiscountType)
        .bind("PriceNumber", aCardType.PriceNum);
    if (exists)
        q.bind("Cod", aCardType.Cod);
    q.exec();
    if (!exists)
        aCardType.Cod = GetLastRowID();
}

void TDBKassaDataModule::DeleteCardType(int aCod)
{
    KassaDatabase.exec(QStringLiteral("delete from CardTypes where Cod = :Cod"), {{QStringLiteral("Cod"), aCod}});
}
