// Discount cards and card types.
#include "catalog/dbkassadatamodule.h"

#include "catalog/kassatables.h"
#include "core/barcodeutils.h"
#include "core/log.h"

#include <exception>

namespace {

// The card's own columns first, so that a name both tables have reads the
// card's; the type's under their own names.
const QString &cardQuery()
{
    // The left join keeps a card whose type is missing; its type columns then come back null. The
    // text ends after the join, so callers append their own where or order by.
    static const QString sql =
        QStringLiteral("select ") + CardsTable().selectList() +
        QStringLiteral(", CardTypes.Cod as CardTypesCod, CardTypes.Name as CardTypesName, "
                       "CardTypes.Notes as CardTypesNotes, CardTypes.ExchangeCod as CardTypesExchangeCod, ") +
        CardTypesTable().selectList() + QStringLiteral(" from Cards left join CardTypes on CardTypes.Cod = Cards.CardTypeCod");
    return sql;
}

// Starts with "and", so it can only follow a where condition that is already there.
const QString onlyActiveCondition = QStringLiteral(" and cast(Cards.Active as integer) = 1");

const QString &cardTypesQuery()
{
    static const QString sql = QStringLiteral("select ") + CardTypesTable().selectList() + QStringLiteral(" from CardTypes");
    return sql;
}

} // namespace

db::Query TDBKassaDataModule::GetCardsQuery()
{
    return db::Query(KassaDatabase, cardQuery() + QStringLiteral(" order by Cards.Number"));
}

db::Query TDBKassaDataModule::GetCardTypesQuery()
{
    return db::Query(KassaDatabase, cardTypesQuery() + QStringLiteral(" order by Name"));
}

// The query has to come from cardQuery(), since the type's fields are read by the aliases given
// there, and it has to stand on a row already.
void TDBKassaDataModule::LoadCardQuery(db::Query &q, TCard &aCard)
{
    CardsTable().load(q, aCard, m_cardColumns);
    aCard.CardType.DiscountProc = q["DiscountProc"].toDouble();
    aCard.CardType.Name = q["CardTypesName"].toString();
    aCard.CardType.ExchangeCod = q["CardTypesExchangeCod"].toString();
    aCard.CardType.DiscountType = q["DiscountType"].toInt();
    aCard.CardType.PriceNum = q["PriceNumber"].toInt();
    aCard.CardType.Notes = q["CardTypesNotes"].toString();
    aCard.CardType.Cod = q["CardTypesCod"].toInt();
}

bool TDBKassaDataModule::LoadCard(int Cod, TCard &aCard)
{
    db::Query q(KassaDatabase, cardQuery() + QStringLiteral(" where Cards.Cod = :Cod"));
    q.bind("Cod", Cod);
    if (!q.next())
        return false;
    LoadCardQuery(q, aCard);
    return true;
}

// Tries the exact number first and then the cards that cover a range of numbers. Unlike the other
// card loaders it logs an exception and returns false, so a caller cannot tell a failed query from
// an unknown card.
bool TDBKassaDataModule::LoadCard(const QString &aCardNumber, TCard &aCard, bool onlyActive)
{
    try {
        const QString active = onlyActive ? onlyActiveCondition : QString();
        {
            db::Query q(KassaDatabase, cardQuery() + QStringLiteral(" where Cards.Number = :Number") + active);
            q.bind("Number", aCardNumber);
            if (q.next()) {
                LoadCardQuery(q, aCard);
                return true;
            }
        }
        // A printed card barcode carries a check digit after the number.
        QString digits;
        // The range search needs the number without its check digit: 1234567890128 is looked up as
        // 123456789012. The exact search above has already tried the full text.
        if (IsValidEAN(aCardNumber)) {
            digits = aCardNumber.left(aCardNumber.size() - 1);
        } else {
            bool ok = false;
            // Text that is not a whole number cannot fall into a range, so the search ends here.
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
        // Taking at most 18 digits keeps the cast within bigint. Text that does not begin with a
        // digit gives null, and the comparison then drops the row.
        const QString numberTo = isPG() ? QStringLiteral("cast(substring(Cards.NumberTo from '^[0-9]{1,18}') as bigint)")
                                        : QStringLiteral("cast(Cards.NumberTo as integer)");
        // Both ends belong to the range: a card with Number 1000 and NumberTo 1999 is found for
        // 1000, 1500 and 1999. Cards with an empty NumberTo are reached only by the exact search.
        db::Query q(KassaDatabase, cardQuery() + QStringLiteral(" where Cards.NumberTo <> '' and %1 <= :Value and %2 >= :Value")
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
    db::Query q(KassaDatabase, cardQuery() + QStringLiteral(" where Cards.ExchangeCod = :ExchangeCod"));
    q.bind("ExchangeCod", aExchangeCod);
    if (!q.next())
        return false;
    LoadCardQuery(q, aCard);
    return true;
}

void TDBKassaDataModule::SaveCard(TCard &aCard)
{
    CardsTable().saveByKey(KassaDatabase, aCard);
}

void TDBKassaDataModule::DeleteCard(int aCod)
{
    KassaDatabase.exec(QStringLiteral("delete from Cards where Cod = :Cod"), {{QStringLiteral("Cod"), aCod}});
}

void TDBKassaDataModule::DeleteAllCards()
{
    KassaDatabase.exec(QStringLiteral("delete from Cards"));
}

// Returns true even when no row has the key; aCardType is then a default-constructed type.
// LoadCardTypeByExchangeCod differs: on a miss it returns false and leaves its argument alone.
bool TDBKassaDataModule::LoadCardType(int Cod, TCardType &aCardType)
{
    aCardType = TCardType();
    db::Query q(KassaDatabase, cardTypesQuery() + QStringLiteral(" where Cod = :Cod"));
    q.bind("Cod", Cod);
    if (q.next())
        CardTypesTable().load(q, aCardType, m_cardTypeColumns);
    return true;
}

bool TDBKassaDataModule::LoadCardTypeByExchangeCod(const QString &ExchangeCod, TCardType &aCardType)
{
    db::Query q(KassaDatabase, cardTypesQuery() + QStringLiteral(" where ExchangeCod = :ExchangeCod"));
    q.bind("ExchangeCod", ExchangeCod);
    if (!q.next())
        return false;
    CardTypesTable().load(q, aCardType, m_cardTypeColumns);
    return true;
}

void TDBKassaDataModule::SaveCardType(TCardType &aCardType)
{
    CardTypesTable().saveByKey(KassaDatabase, aCardType);
}

// Cards of this type are not touched here. They still load through the left join of cardQuery,
// with the type's columns null.
void TDBKassaDataModule::DeleteCardType(int aCod)
{
    KassaDatabase.exec(QStringLiteral("delete from CardTypes where Cod = :Cod"), {{QStringLiteral("Cod"), aCod}});
}
