/*
 * Checks that AlcCodeFromMark reads a 68-character mark as base-36 digits and returns a
 * zero-padded 19-digit code, and that TEGAIS passes marks of other lengths to the lookup it was
 * given. FakeLookup records the mark it was asked for, so a null value there proves that decoding
 * never left the function.
 */
#include "egais/egais.h"
#include "egais/egaisalccode.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class FakeLookup : public IAlcCodeByMark {
public:
    QString GetAlcCodeByMark(const QString &Mark) override
    {
        asked = Mark;
        return QStringLiteral("0150320000003545321");
    }
    QString asked;
};

// 68 characters: 3 + the five at 4..8 + the rest of the digit part + filler.
QString mark68(const QString &head8, const QString &digitsFrom9)
{
    // The filler X is itself a base-36 digit, so reading past character 19 would change the
    // expected code instead of passing unnoticed.
    QString m = head8 + digitsFrom9;
    return m + QString(68 - m.size(), QLatin1Char('X'));
}

struct Case {
    QString mark;
    QString code;
};

TEST(AlcCodeFromMark, DecodesOldMarksInBase36)
{
    // Z is 35 in either letter case. In the fourth row the twelve digits are Z, ten zeros and 1,
    // so the code is 35 * 36^11 + 1 = 4606759634479349761.
    const Case cases[] = {
        {mark68("22N00000", "0000000000Z"), "0000000000000000035"},
        {mark68("22N00000", "00000000001"), "0000000000000000001"},
        {mark68("22N00000", "0000000000z"), "0000000000000000035"},
        // Characters 4..8 not zeros: twelve digits from character 8 on.
        {mark68("22N0000Z", "00000000001"), "4606759634479349761"},
        {"  \r" + mark68("22N00000", "00000000001") + "\n", "0000000000000000001"},
    };
    FakeLookup lookup;
    for (const Case &c : cases)
        EXPECT_EQ(AlcCodeFromMark(c.mark, &lookup), c.code) << c.mark.toStdString();
    EXPECT_TRUE(lookup.asked.isNull());
}

TEST(AlcCodeFromMark, TwelveDigitsStayInRange)
{
    // Twelve Z digits give 36^12 - 1, the largest value this form can hold, which still fits a
    // signed 64-bit integer.
    FakeLookup lookup;
    EXPECT_EQ(AlcCodeFromMark(mark68("22N1ZZZZ", "ZZZZZZZZZZZ"), &lookup), "4738381338321616895");
}

TEST(AlcCodeFromMark, BadDigitRaises)
{
    FakeLookup lookup;
    try {
        AlcCodeFromMark(mark68("22N00000", "00000-00001"), &lookup);
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Незарегистрированная цифра");
    }
}

TEST(AlcCodeFromMark, OtherLengthsGoToTheLookUp)
{
    FakeLookup lookup;
    TEGAIS egais;
    egais.SetAlcCodeLookup(&lookup);
    const QString m69 = mark68("22N00000", "00000000001") + "Y";
    EXPECT_EQ(egais.GetAPCodFromAM(" " + m69 + " "), "0150320000003545321");
    EXPECT_EQ(lookup.asked, m69);
    EXPECT_EQ(egais.GetAPCodFromAM(mark68("22N00000", "0000000000Z")), "0000000000000000035");
    TEGAIS bare;
    EXPECT_EQ(bare.GetAPCodFromAM(QString(150, 'A')), QString());
}

} // namespace
