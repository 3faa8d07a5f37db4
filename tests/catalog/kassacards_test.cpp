/*
 * Saves discount cards and card types and finds them again by number, key or exchange code. A
 * number is tried as an exact card first and then against the ranges that cards with a NumberTo
 * cover. A card stores just the key of its type, and the type's fields are read from CardTypes on
 * loading. The helpers addCard and find go through the module's own SaveCard and LoadCard.
 */
#include "catalogtestsupport.h"
#include "core/barcodeutils.h"
#include "core/log.h"

namespace {

class CardsTest : public catalogtest::KassaDBTest {
protected:
    // SaveCard writes the new key into the card, and that key is returned. An empty numberTo makes
    // a single card, not a range.
    int addCard(const QString &number, const QString &numberTo, bool active, int typeCod = 0)
    {
        TCard c;
        c.Number = number;
        c.NumberTo = numberTo;
        c.Active = active;
        c.Owner = "Владелец " + number;
        c.CardType.Cod = typeCod;
        kassa->SaveCard(c);
        return c.Cod;
    }
    // Returns the stored card's own number, not the one asked for, so a hit inside a range shows
    // as the start of that range.
    QString find(const QString &number, bool onlyActive = false)
    {
        TCard c;
        return kassa->LoadCard(number, c, onlyActive) ? c.Number : QStringLiteral("<none>");
    }
};

TEST_P(CardsTest, NumbersRangesAndActiveCards)
{
    addCard("1000", "1999", true);
    // Both ends belong to the range: 1999 is found and 2000 is not.
    EXPECT_EQ(find("1500"), "1000");
    EXPECT_EQ(find("2000"), "<none>");
    EXPECT_EQ(find("1999"), "1000");
    addCard("1500", "", true);
    EXPECT_EQ(find("1500"), "1500");   // the card itself before the range

    // A printed card barcode: as typed first, then the number without its check digit.
    const QString printed = "150000000000" + EANCheckDigit("150000000000");
    ASSERT_TRUE(IsValidEAN(printed));
    // The check digit of 150000000000 is 4, so the barcode has 13 digits and exceeds this range,
    // while its first 12 digits fall inside. The bounds must be compared as numbers: as text,
    // 1500000000005 would sort between them and be found.
    addCard("100000000000", "199999999999", true);
    EXPECT_EQ(find(printed), "100000000000");
    EXPECT_EQ(find("1500000000005"), "<none>");   // no check digit: the whole number, outside the range
    addCard(printed, "", true);
    EXPECT_EQ(find(printed), printed);

    // As text, 15A0 would lie between 1000 and 1999.
    EXPECT_EQ(find("15A0"), "<none>");   // letters: no range search
    addCard("CARD-7", "", true);
    EXPECT_EQ(find("CARD-7"), "CARD-7");

    // An inactive card or range is still found by default and disappears when active cards alone
    // are asked for.
    addCard("5000", "5999", false);
    addCard("7000", "", false);
    EXPECT_EQ(find("5500"), "5000");
    EXPECT_EQ(find("5500", true), "<none>");
    EXPECT_EQ(find("7000", true), "<none>");
    EXPECT_EQ(find("7000"), "7000");
    addCard("8000", "", true);
    EXPECT_EQ(find("8000", true), "8000");
    EXPECT_EQ(find("8001"), "<none>");   // a single card is no range
}

TEST_P(CardsTest, CardsWithTypes)
{
    TCardType gold;
    gold.Name = "Золотая";
    gold.ExchangeCod = "G";
    gold.Notes = "тип";
    gold.DiscountProc = 7.5;
    gold.DiscountType = 1;
    gold.PriceNum = 3;
    kassa->SaveCardType(gold);
    ASSERT_GT(gold.Cod, 0);
    gold.Notes = "золото";
    const int goldCod = gold.Cod;
    // The type already has a key, so this save updates its record instead of adding a second.
    kassa->SaveCardType(gold);
    EXPECT_EQ(gold.Cod, goldCod);
    EXPECT_EQ(count("select count(*) from CardTypes"), 1);

    TCard card;
    card.Number = "42";
    card.Owner = "Иванов";
    card.Notes = "карта";
    card.ExchangeCod = "C42";
    card.Phone = "+7 900";
    card.email = "a@b.ru";
    // The key alone is set here; the name, percent and other type fields checked below must come
    // from the stored type.
    card.CardType.Cod = gold.Cod;
    kassa->SaveCard(card);
    const int cod = card.Cod;
    ASSERT_GT(cod, 0);
    card.Owner = "Петров";
    kassa->SaveCard(card);
    EXPECT_EQ(card.Cod, cod);
    EXPECT_EQ(count("select count(*) from Cards"), 1);

    TCard back;
    ASSERT_TRUE(kassa->LoadCard(cod, back));
    EXPECT_EQ(back.Owner, "Петров");
    EXPECT_EQ(back.Notes, "карта");   // the card's own notes, not the type's
    EXPECT_EQ(back.ExchangeCod, "C42");
    EXPECT_EQ(back.Phone, "+7 900");
    EXPECT_EQ(back.email, "a@b.ru");
    EXPECT_TRUE(back.Active);
    EXPECT_EQ(back.CardType.Cod, gold.Cod);
    EXPECT_EQ(back.CardType.Name, "Золотая");
    EXPECT_EQ(back.CardType.Notes, "золото");
    EXPECT_EQ(back.CardType.ExchangeCod, "G");
    EXPECT_DOUBLE_EQ(back.CardType.DiscountProc, 7.5);
    EXPECT_EQ(back.CardType.DiscountType, 1);
    EXPECT_EQ(back.CardType.PriceNum, 3);
    EXPECT_TRUE(kassa->LoadCardByExchangeCod("C42", back));
    EXPECT_FALSE(kassa->LoadCardByExchangeCod("none", back));
    EXPECT_FALSE(kassa->LoadCard(cod + 1, back));

    TCardType t;
    EXPECT_TRUE(kassa->LoadCardTypeByExchangeCod("G", t));
    EXPECT_EQ(t.Name, "Золотая");
    t.Name = "untouched";
    EXPECT_FALSE(kassa->LoadCardTypeByExchangeCod("X", t));
    EXPECT_EQ(t.Name, "untouched");
    // Unlike the lookup by exchange code, loading by an unknown key answers true and empties the
    // record. Callers have to look at Cod to learn whether a type was found.
    EXPECT_TRUE(kassa->LoadCardType(999, t));
    EXPECT_EQ(t.Cod, 0);
    EXPECT_EQ(t.Name, "");

    kassa->DeleteCardType(gold.Cod);   // the card keeps its link and loads without a type
    ASSERT_TRUE(kassa->LoadCard(cod, back));
    EXPECT_EQ(back.CardType.Cod, 0);
    EXPECT_EQ(back.CardType.Name, "");
    EXPECT_EQ(back.CardType.DiscountProc, 0);

    db::Query all = kassa->GetCardsQuery();
    EXPECT_TRUE(all.next());
    EXPECT_FALSE(all.next());
    kassa->DeleteCard(cod);
    EXPECT_EQ(count("select count(*) from Cards"), 0);
    addCard("1", "", true);
    addCard("2", "", true);
    kassa->DeleteAllCards();
    EXPECT_EQ(count("select count(*) from Cards"), 0);
}

TEST_P(CardsTest, ALookupFailureIsLoggedAndAnswersFalse)
{
    QString logged;
    SetLogObserver([&](TLogType level, const QString &message, const QString &) {
        if (level == TLogType::Error)
            logged = message;
    });
    // Without its table the lookup fails in the database. LoadCard swallows the error, so false
    // means either no card or a failure, and the log tells them apart.
    kassa->KassaDatabase.execScript("drop table Cards");
    TCard c;
    EXPECT_FALSE(kassa->LoadCard("1500", c, false));
    // The observer refers to a local variable and is removed before that goes out of scope.
    SetLogObserver(nullptr);
    EXPECT_FALSE(logged.isEmpty());
}

MIRVALT_DB_TEST_SUITE(CardsTest);

} // namespace
