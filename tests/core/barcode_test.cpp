/*
 * Checks the barcode helpers with tables of input and expected output. Classification comes first:
 * GetBarcodeType names the kind of code and rewrites its argument into a normal form, without
 * group separators and with Russian-layout letters turned back into Latin. The later tests take
 * codes apart into GTIN, weight and price, build the hexadecimal product code, and insert or cut
 * at group separators. The sample marks below are shared by most tests and built from named
 * pieces, so that their lengths and field positions can be counted.
 */
#include "core/barcodeutils.h"
#include "kit/printers.h"
#include "kit/tempdir.h"

#include <gtest/gtest.h>
#include <memory>

#include <stdexcept>

namespace {

const QString GS(GroupSeparator);
// Thirteen digits of a valid EAN-13 with a leading zero to fill the 14 places of a GTIN; the
// parsers are expected to return it without that zero.
const QString Gtin = "04601234567893";
// 68-character excise mark.
const QString Am68 = "12" + QString(21, 'A') + "1123" + "0123456789" + QString(31, 'B');
// 150-character excise mark: two 3-digit groups, 8 digits, month, year, 3 digits, 129 of [0-9A-Z].
const QString Am150 = "100200" "00000001" "05" "24" "001" + QString(129, 'Z');
// 2 + 14 + 2 + 13 = 31 characters: prefix 01, GTIN, prefix 21 and a 13-character serial.
const QString Mark31 = "01" + Gtin + "21" + "ABCDEFGHIJKLM";
// The 31 characters above plus 91 with 4 characters and 92 with 44, which makes 83.
const QString MarkFull = Mark31 + "91" + "EE11" + "92" + QString(44, 'x');
// 41 characters, with a 7-character serial. The six digits after 8005 are a price in kopecks:
// 012345 is 123.45.
const QString TobaccoGS1 = "01" + Gtin + "21" + "ABC1234" + "8005" + "012345" + "93" + "abcd";
// 14 + 7 + 4 + 4 = 29 characters without prefixes; the four after the serial hold the price in
// base 80.
const QString Tobacco29 = Gtin + "ABC1234" + "AAbA" + "xyz1";

QString ru(const QString &latin)
{
    // Russian-layout keys for the Latin letters used below.
    QString out = latin;
    // Letters outside this short list stay Latin, so the result mixes both alphabets. The Cyrillic
    // "С" put in for "C" looks the same but is another character.
    out.replace('A', QString::fromUtf8("Ф")).replace('B', QString::fromUtf8("И"));
    out.replace('a', QString::fromUtf8("ф")).replace('b', QString::fromUtf8("и"));
    out.replace('C', QString::fromUtf8("С")).replace('D', QString::fromUtf8("В"));
    return out;
}

TEST(BarcodeType, ClassifiesAndNormalises)
{
    struct Case {
        QString code;
        TBarcodeType type;
        QString normalised;
    };
    const Case cases[] = {
        {"4601234567893", btEAN, "4601234567893"},
        {"4601234567894", btUnknown, "4601234567894"},
        {"96385074", btEAN, "96385074"},              // EAN-8
        {"036000291452", btEAN, "036000291452"},      // UPC-A
        {"10012345678902", btEAN, "10012345678902"},  // GTIN-14
        {Gtin, btEAN, Gtin},                          // zero + EAN-13
        {"+460123456789", btUnknown, "+460123456789"},
        {" 4601234567893", btUnknown, " 4601234567893"},
        {"46012345678a3", btUnknown, "46012345678a3"},
        {"", btUnknown, ""},
        {"4601234" + GS + "567893", btEAN, "4601234567893"},
        {Am68, btAM, Am68},
        {ru(Am68), btAM, Am68},
        {Am68.toLower(), btAM, Am68},
        {Am150, btAM, Am150},
        {QString(68, 'x'), btUnknown, QString(68, 'X')},   // no mark, but upper-cased
        {QString(150, 'q'), btUnknown, QString(150, 'Q')},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabc", btTobaco, "ABCDEFGHIJKLMNOPQRSTUVWXYZabc"},
        {QString(29, '7'), btTobaco, QString(29, '7')},
        {TobaccoGS1, btTobaco, TobaccoGS1},
        {ru(TobaccoGS1), btTobaco, TobaccoGS1},
        {Mark31, btMark, Mark31},
        {"01" + Gtin + GS + "21ABCDEFGHIJKLM", btMark, Mark31},
        {Mark31 + GS + "91EE11" + GS + "92" + QString(44, 'x'), btMark, MarkFull},
        {ru(Mark31), btMark, Mark31},
        {"01" + Gtin + "21" + "ABCDEFGHIJ", btMark, "01" + Gtin + "21" + "ABCDEFGHIJ"},   // 30 characters
        {"01" + Gtin + "31" + "ABCDEFGHIJKLM", btUnknown, "01" + Gtin + "31" + "ABCDEFGHIJKLM"},
        {"01" + Gtin + "2", btUnknown, "01" + Gtin + "2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        // GetBarcodeType changes its argument, so it gets a copy and the table row stays as it
        // was.
        QString code = c.code;
        EXPECT_EQ(GetBarcodeType(code), c.type);
        EXPECT_EQ(code, c.normalised);
    }
}

TEST(BarcodeType, ExciseMarkTests)
{
    EXPECT_TRUE(IsAlcoExciseMark150(Am150));
    EXPECT_FALSE(IsAlcoExciseMark150(Am68));
    EXPECT_FALSE(IsAlcoExciseMark150(Am150.toLower()));   // no conversion here
    QString badMonth = Am150;
    // The month sits at offset 14, after 6 + 8 digits; 13 is out of range and must spoil the
    // match.
    badMonth.replace(14, 2, "13");
    EXPECT_FALSE(IsAlcoExciseMark150(badMonth));
    // The pattern is searched: forty digits anywhere in 150 characters will do.
    EXPECT_TRUE(IsAlcoExciseMark150(QString(55, 'z') + QString(40, '5') + QString(55, 'z')));

    // One character short of 68 is enough for a refusal.
    QString code = Am68.left(67);
    EXPECT_FALSE(IsAlcoExciseMark(code));
    code = QString(68, 'a');
    EXPECT_FALSE(IsAlcoExciseMark(code));
    // The argument is upper-cased even though the code is refused, so callers can't count on it
    // being unchanged after false.
    EXPECT_EQ(code, QString(68, 'A'));

    EXPECT_TRUE(IsGS1MarkCode(Mark31));
    // 19 characters keep both prefixes and the GTIN but a single character of the serial.
    EXPECT_FALSE(IsGS1MarkCode(Mark31.left(19)));
    EXPECT_FALSE(IsGS1MarkCode(Tobacco29));
}

TEST(BarcodeType, KeyboardLayout)
{
    const QString russian = QString::fromUtf8(
        "ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭ/ЯЧСМИТЬБЮ,йцукенгшщзхъфывапролджэ\\ячсмитьбю.ёЁ!\"ї;%:?");
    const QString latin = "QWERTYUIOP{}ASDFGHJKL:\"|ZXCVBNM<>?qwertyuiop[]asdfghjkl;'\\zxcvbnm,./`~!@#$%^&";
    // Both strings are compared position by position: the nth Russian character must give the nth
    // Latin one, so a new pair has to go in at the same place in each.
    EXPECT_EQ(RussianLayoutToLatin(russian), latin);
    // Digits, "-", "=", Latin letters and the group separator have no replacement and come through
    // as they are.
    EXPECT_EQ(RussianLayoutToLatin("0123-=Z" + GS), "0123-=Z" + GS);
    // One replacement per character: "б" gives ",", which is not mapped on to "?".
    EXPECT_EQ(RussianLayoutToLatin(QString::fromUtf8("б,")), ",?");

    // One Cyrillic letter among Latin ones is enough.
    EXPECT_TRUE(HasRussianLayoutLetters(QString::fromUtf8("abcЁ")));
    EXPECT_TRUE(HasRussianLayoutLetters(QString::fromUtf8("ж")));
    // Punctuation exists in both layouts and is no sign of the Russian one, although the
    // conversion would change "," and ".".
    EXPECT_FALSE(HasRussianLayoutLetters("abc,./;"));
    // This character is converted to "#" by the table above, yet doesn't count as a Russian
    // letter.
    EXPECT_FALSE(HasRussianLayoutLetters(QString::fromUtf8("ї")));
    EXPECT_FALSE(HasRussianLayoutLetters(""));
}

TEST(BarcodeEAN, CheckDigitAndMakeEAN13)
{
    // The prefix and the number are padded with zeros between them to 12 digits, 200000000057, and
    // the check digit follows: 7*3 + 5 + 2 = 28, and 2 more make 30.
    EXPECT_EQ(MakeEAN13(20, 57), "2000000000572");
    EXPECT_EQ(EANCheckDigit("460123456789"), "3");
    // A sum that is already a multiple of ten gives 0, not 10.
    EXPECT_EQ(EANCheckDigit("0000000"), "0");
    for (int64_t n : {int64_t(1), int64_t(999), int64_t(1234567890)}) {
        const QString ean = MakeEAN13(20, n);
        EXPECT_EQ(ean.size(), 13);
        EXPECT_TRUE(ean.startsWith("20"));
        EXPECT_TRUE(IsValidEAN(ean)) << ean.toStdString();
    }
    // Already 12 characters or more: no zero between.
    EXPECT_TRUE(MakeEAN13(123456, 789012).startsWith("123456789012"));
    EXPECT_EQ(MakeEAN13(123456, 789012).size(), 13);
    // Nothing is cut off when the parts are too long: 9 + 5 digits and the check digit make 15.
    EXPECT_EQ(MakeEAN13(123456789, 12345).left(14), "12345678912345");
    EXPECT_EQ(MakeEAN13(123456789, 12345).size(), 15);
}

TEST(BarcodeFields, ParseWeightBarcode)
{
    struct Case {
        const char *shablon;
        const char *barcode;
        bool clear;
        bool ok;
        const char *code;
        double weight;
    };
    // The template gives each barcode position its meaning: B is product code, W is weight in
    // thousandths. In the first row 22 falls on PP, 12345 on the code and 01250 on the weight,
    // 1.25; the last digit lies past the template and is ignored. The clear flag strips leading
    // zeros from the code, so 00012 becomes 12 and 00000 becomes empty.
    const Case cases[] = {
        {"PPBBBBBWWWWW", "2212345012503", false, true, "12345", 1.25},
        {"PPBBBBBWWWWW", "2212345123453", false, true, "12345", 12.345},
        {"PPBBBBBWWWWW", "2200012012503", true, true, "12", 1.25},
        {"PPBBBBBWWWWW", "2200012012503", false, true, "00012", 1.25},
        {"PPBBBBBWWWWW", "2200000012503", true, true, "", 1.25},
        {"PPBBBBBWWWWW", "2212345000003", false, true, "12345", 0},
        {"PPBBBBBWWWWW", "22123450125", false, false, "", 0},
        {"PPBBBBBWWWWW", "", false, false, "", 0},
        {"PPBBBBBB", "2212345012503", false, true, "123450", 0},
        {"PPWWWWBBBB", "2210011234", false, true, "1234", 1.001},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.shablon) + " " + c.barcode);
        // Both outputs start with values no row expects, which proves that a refused barcode
        // resets them to empty and 0.
        QString code = "old";
        double weight = -1;
        EXPECT_EQ(ParseWeightBarcode(c.shablon, c.barcode, c.clear, code, weight), c.ok);
        EXPECT_EQ(code, c.code);
        EXPECT_DOUBLE_EQ(weight, c.weight);
    }
}

TEST(BarcodeFields, ParseGS1Weight)
{
    struct Case {
        QString code;
        const char *gtin;
        double weight;
    };
    // The weight follows 3103 as six digits in thousandths: 001250 is 1.25. Outer spaces are
    // ignored. When further fields follow the weight, the GTIN is still returned but the weight is
    // 0.
    const Case cases[] = {
        {"01" + Gtin + "3103001250", "4601234567893", 1.25},
        {" 01" + Gtin + "3103012345 ", "4601234567893", 12.345},
        {"0131030000000000" "21ABC", "31030000000000", 0},   // "3103" only inside the GTIN
        {"01" + Gtin + "3103001250" + GS + "21abc", "4601234567893", 0},   // trailing fields
        {"0146012345678", "", 0},
        {"", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        QString gtin = "old";
        double weight = -1;
        ParseGS1Weight(c.code, gtin, weight);
        EXPECT_EQ(gtin, c.gtin);
        EXPECT_DOUBLE_EQ(weight, c.weight);
    }
}

TEST(BarcodeFields, ParseTobaccoMark)
{
    struct Case {
        QString code;
        const char *gtin;
        const char *price;
    };
    // A price that can't be read gives 0 while the GTIN is kept; a code of the wrong length loses
    // both. The base 80 price is accepted at 1,000,000 kopecks and refused at 1,024,000.
    const Case cases[] = {
        {TobaccoGS1, "4601234567893", "123.45"},
        {"01" + Gtin + "21" + "ABC1234" + "8005" + "01x345" + "93abcd", "4601234567893", "0"},
        {"01" + Gtin + "21" + "TeSt123" + "8005" + "012345" + "93abcd", "4601234567893", "0"},
        {Tobacco29, "4601234567893", "21.6"},                           // "AAbA" = 27 * 80 kopecks
        {Gtin + "ABC1234" + "AAAB" + "xyz1", "4601234567893", "0.01"},
        {Gtin + "ABC1234" + "B=T?" + "xyz1", "4601234567893", "9999.99"},  // 999,999 kopecks
        {Gtin + "ABC1234" + "B=UA" + "xyz1", "4601234567893", "10000"},    // 1,000,000 kopecks
        {Gtin + "ABC1234" + "CAAA" + "xyz1", "4601234567893", "0"},        // 1,024,000 kopecks
        {Gtin + "ABC1234" + "????" + "xyz1", "4601234567893", "0"},
        {Gtin + "ABC1234" + "#AAA" + "xyz1", "4601234567893", "0"},        // outside the alphabet
        {"12345678901234", "", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        QString gtin = "old";
        // Starts at -1, so a price of 0 shows that the function wrote it.
        Currency price = Currency::fromUnits(-1);
        ParseTobaccoMark(c.code, gtin, price);
        EXPECT_EQ(gtin, c.gtin);
        EXPECT_EQ(price.toPlainString(), c.price);
    }
}

TEST(BarcodeFields, Base80)
{
    // The alphabet runs A-Z from 0, a-z from 26, 0-9 from 52, then 18 punctuation marks from 62 to
    // 79.
    EXPECT_EQ(CodeAlphabetIndex('A'), 0);
    EXPECT_EQ(CodeAlphabetIndex('a'), 26);
    EXPECT_EQ(CodeAlphabetIndex('0'), 52);
    EXPECT_EQ(CodeAlphabetIndex('!'), 62);
    EXPECT_EQ(CodeAlphabetIndex('"'), 63);
    EXPECT_EQ(CodeAlphabetIndex(','), 73);
    EXPECT_EQ(CodeAlphabetIndex('?'), 79);
    EXPECT_EQ(CodeAlphabetIndex('#'), -1);
    EXPECT_EQ(CodeAlphabetIndex(QChar(0x416)), -1);
    EXPECT_EQ(DecodeBaseN("", 80), 0);
    // The first character is the most significant: B is 1 and A is 0, so 1 * 80 + 0.
    EXPECT_EQ(DecodeBaseN("BA", 80), 80);
    EXPECT_EQ(DecodeBaseN("??", 80), 79 * 80 + 79);
    // A character outside the alphabet makes the whole number -1, which no valid text can give;
    // empty text is 0.
    EXPECT_EQ(DecodeBaseN("#", 80), -1);
}

TEST(BarcodeFiscal, MarkToProductCodeHex)
{
    // 21 bytes: 44 4D, then the GTIN 4601234567893 as a six-byte number, high byte first (04 2F 4E
    // F3 B2 D5), then the serial in ASCII, 41 for A to 4D for M.
    const QString expected = "444D042F4EF3B2D54142434445464748494A4B4C4D";
    EXPECT_EQ(MarkToProductCodeHex(Mark31, ""), expected);
    EXPECT_EQ(MarkToProductCodeHex("01" + Gtin + GS + "21ABCDEFGHIJKLM", ""), expected);
    EXPECT_EQ(MarkToProductCodeHex(MarkFull, ""), expected);   // serial is 13 characters

    const QString spaced = MarkToProductCodeHex(Mark31, " ");
    EXPECT_EQ(spaced.left(12), "44 4D 04 2F ");
    EXPECT_TRUE(spaced.endsWith(" 4C 4D"));
    // The separator stands between bytes, not after the last: 42 digits for 21 bytes need 20
    // spaces, 62 in all.
    EXPECT_EQ(spaced.size(), expected.size() + expected.size() / 2 - 1);

    // Both tobacco forms carry the same GTIN and serial, so they must give the same bytes; the
    // price isn't part of them.
    EXPECT_EQ(MarkToProductCodeHex(TobaccoGS1, ""), "444D042F4EF3B2D5" "41424331323334");
    EXPECT_EQ(MarkToProductCodeHex(Tobacco29, ""), "444D042F4EF3B2D5" "41424331323334");

    // Returns the error text, or an empty string when nothing was thrown, so the non-empty checks
    // below prove that an error was raised.
    auto message = [](const QString &code) {
        try {
            MarkToProductCodeHex(code, "");
        } catch (const std::runtime_error &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    EXPECT_EQ(message("4601234567893"),
              QString::fromUtf8("Ошибка получения GTIN из кода маркировки: \r\nПроверьте правильность кода маркировки"));
    // 29 characters have the length of a tobacco mark, so the first 14 are taken as the GTIN and
    // quoted in the message; for the 13-digit code above that place stays empty.
    EXPECT_EQ(message("ABCDEFGHIJKLMN" + QString(15, '1')),
              QString::fromUtf8("Ошибка получения GTIN из кода маркировки: ABCDEFGHIJKLMN\r\n"
                                "Проверьте правильность кода маркировки"));
    EXPECT_FALSE(message(Am68).isEmpty());
    EXPECT_FALSE(message("").isEmpty());
}

TEST(BarcodeFiscal, AddMarkGroupSeparators)
{
    struct Case {
        QString code;
        QString result;
    };
    // A separator goes before 91, 92, 93 and 8005 where they follow the serial or another field. A
    // code without such fields, or with its separator in place, comes back unchanged.
    const Case cases[] = {
        {MarkFull, Mark31 + GS + "91EE11" + GS + "92" + QString(44, 'x')},
        {Mark31, Mark31},
        {"01" + Gtin + "21" + "ABCDEF" + "93" + "ab12", "01" + Gtin + "21" + "ABCDEF" + GS + "93ab12"},
        {Mark31 + GS + "91EE11", Mark31 + GS + "91EE11"},   // already separated
        {TobaccoGS1, "01" + Gtin + "21" + "ABC1234" + GS + "8005012345" + GS + "93abcd"},
        {TobaccoGS1.left(35), TobaccoGS1.left(35)},           // shorter than 36
        {Tobacco29, Tobacco29},
        {"4601234567893", "4601234567893"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(AddMarkGroupSeparators(c.code, GS), c.result);
        // With an empty separator the result must equal the input, whatever the kind of code.
        EXPECT_EQ(AddMarkGroupSeparators(c.code, ""), c.code);
    }
    EXPECT_EQ(AddMarkGroupSeparators(MarkFull, "<GS>"), Mark31 + "<GS>91EE11<GS>92" + QString(44, 'x'));
}

TEST(BarcodeFiscal, ShortMarkCode)
{
    // The short tobacco form keeps the price: 18 + 7 + 4 + 6 = 35 characters, dropping 93 and what
    // follows.
    EXPECT_EQ(ShortMarkCode(TobaccoGS1), TobaccoGS1.left(35));
    EXPECT_EQ(ShortMarkCode(Tobacco29), Tobacco29);
    EXPECT_EQ(ShortMarkCode(Mark31), Mark31);
    // An ordinary mark is cut after its serial, whether or not separators are present.
    EXPECT_EQ(ShortMarkCode(MarkFull), Mark31);
    EXPECT_EQ(ShortMarkCode(Mark31 + GS + "91EE11" + GS + "92" + QString(44, 'x')), Mark31);
    EXPECT_EQ(ShortMarkCode(ru(Mark31)), Mark31);
    // Kinds of code without a short form give an empty string, not the input.
    EXPECT_EQ(ShortMarkCode("4601234567893"), "");
    EXPECT_EQ(ShortMarkCode(Am68), "");
}

} // namespace
