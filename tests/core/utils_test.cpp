/*
 * Checks the helper functions of core/utils.h, mostly through tables of inputs and expected
 * results: parsing and rounding of numbers, text and hex conversions, hashes, addresses and file
 * names. The tests that could touch the system work on files in a temporary directory, and the
 * surviving file shows that no command ran. Opening of documents and links is tried first without
 * a desktop handler, then with a double that records each request and gives a chosen answer.
 */
#include "core/utils.h"
#include "kit/desktopopenerdouble.h"
#include "kit/printers.h"
#include "kit/tempdir.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Amounts come from text because 12.45 has no exact value as a double, and the rounding cases
// depend on exact halves.
Currency money(const char *text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

TEST(UtilsNumbers, ParseEitherDecimalSeparator)
{
    struct Case {
        const char *text;
        bool ok;
        double value;
    };
    // Either separator may appear once. Blanks around the number are accepted, but a blank inside
    // it or a second separator makes the whole text invalid, so "1,000.5" is not read as a
    // thousand.
    const Case cases[] = {
        {"1,5", true, 1.5},       {"1.5", true, 1.5},     {"-2,25", true, -2.25},
        {" 7 ", true, 7},         {"0", true, 0},         {"1 500", false, 0},
        {"1,000.5", false, 0},    {"1.2,3", false, 0},    {"1,2,3", false, 0},
        {"", false, 0},           {"abc", false, 0},      {"12a", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects -99, so a parser that reports success without writing its result fails
        // the comparison below.
        double d = -99;
        EXPECT_EQ(TryStrToFloatAnySep(QString::fromLatin1(c.text), d), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(d, c.value);
        }
        Currency m = Currency::fromUnits(-99);
        EXPECT_EQ(TryStrToCurrAnySep(QString::fromLatin1(c.text), m), c.ok);
        if (c.ok) {
            EXPECT_EQ(m, Currency::fromDouble(c.value));
        }
    }
    // Qt's own text-to-double conversion reads these words as numbers, so they need a refusal of
    // their own.
    double d = 0;
    EXPECT_FALSE(TryStrToFloatAnySep("nan", d));
    EXPECT_FALSE(TryStrToFloatAnySep("inf", d));
}

TEST(UtilsText, TrimPadGroup)
{
    // The last argument is the length at which trimming stops: "0012" with 3 loses one zero, and
    // with 10 it loses none.
    EXPECT_EQ(TrimLeadingChars("000123", '0', 0), "123");
    EXPECT_EQ(TrimLeadingChars("0000", '0', 0), "");
    EXPECT_EQ(TrimLeadingChars("0000", '0', 1), "0");
    EXPECT_EQ(TrimLeadingChars("0012", '0', 3), "012");
    EXPECT_EQ(TrimLeadingChars("0012", '0', 10), "0012");
    EXPECT_EQ(TrimLeadingChars("a00", '0', 0), "a00");

    EXPECT_EQ(PadLeft("5", 3, " "), "  5");
    EXPECT_EQ(PadLeft("7", 3, "0"), "007");
    // One copy of the whole filler is added per missing character: two are missing, so "xy"
    // appears twice and the result is longer than the requested 3.
    EXPECT_EQ(PadLeft("a", 3, "xy"), "xyxya");
    EXPECT_EQ(PadLeft("12345", 3, " "), "12345");   // never cut

    EXPECT_EQ(GroupDigits("1234567"), "1 234 567");
    EXPECT_EQ(GroupDigits("123456"), "123 456");
    EXPECT_EQ(GroupDigits("1234"), "1 234");
    EXPECT_EQ(GroupDigits("123"), "123");
    EXPECT_EQ(GroupDigits(""), "");
}

TEST(UtilsText, NumberWithUnitWordForms)
{
    struct Case {
        int n;
        TUnit unit;
        const char *text;
    };
    // The last two digits decide first: 11 to 14 take the plural of "дней". Otherwise the last
    // digit does: 1 gives "день", 2 to 4 give "дня", the rest "дней". So 111 differs from 101, and
    // 112 from 22.
    const Case cases[] = {
        {22, uDay, "22 дня"},      {111, uDay, "111 дней"},   {101, uDay, "101 день"},
        {21, uDay, "21 день"},     {11, uDay, "11 дней"},     {12, uDay, "12 дней"},
        {14, uDay, "14 дней"},     {24, uDay, "24 дня"},      {0, uDay, "0 дней"},
        {22, uYear, "22 года"},    {5, uYear, "5 лет"},       {1, uSec, "1 секунда"},
        {3, uMin, "3 минуты"},     {25, uHour, "25 часов"},   {2, uWeek, "2 недели"},
        {31, uMonth, "31 месяц"},  {1, uAge, "1 век"},        {112, uAge, "112 веков"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NumberWithUnit(c.n, c.unit), QString::fromUtf8(c.text));
}

TEST(UtilsText, StartsWithAnyOf)
{
    EXPECT_TRUE(StartsWithAnyOf("21, 22", "2212345000001"));
    EXPECT_FALSE(StartsWithAnyOf("21, 22", "2312345000001"));
    EXPECT_FALSE(StartsWithAnyOf("", "22"));
    EXPECT_FALSE(StartsWithAnyOf(" , ,\r\n", "22"));   // blank items match nothing
    // Line ends separate items as commas do, and case is ignored: the item "cd" matches the start
    // of "CDx".
    EXPECT_TRUE(StartsWithAnyOf("ab\r\ncd", "CDx"));
    EXPECT_TRUE(StartsWithAnyOf("21,,22\n", "22"));
}

TEST(UtilsText, TextBetween)
{
    EXPECT_EQ(TextBetween("<b>x&nbsp;y</b>", "<b>", "</b>"), "x y");
    EXPECT_EQ(TextBetween("<b>xy", "<b>", "</b>"), "");
    EXPECT_EQ(TextBetween("xy</b>", "<b>", "</b>"), "");
    EXPECT_EQ(TextBetween("<b></b>", "<b>", "</b>"), "");
    EXPECT_EQ(TextBetween("</b>x<b>y</b>", "<b>", "</b>"), "y");   // end marker after the start
    // Entities and tags inside the found text are replaced too: angle quotes become plain ones,
    // both forms of br a line break, code 133 a blank and code 151 a hyphen.
    EXPECT_EQ(TextBetween("[&laquo;A&raquo;<br>B<br />C&#133;D&#151;E]", "[", "]"),
              "\"A\"\n\rB\n\rC D-E");
}

TEST(UtilsText, HexConversions)
{
    EXPECT_EQ(TextToHex("AB"), "4142");
    EXPECT_EQ(TextToHex("ABC", " "), "41 42 43");
    EXPECT_EQ(TextToHex(QString(QChar(1))), "01");
    // A character above 255 gives two bytes, high one first, and the separator stands between
    // those bytes as well: U+0416 becomes "04 16".
    EXPECT_EQ(TextToHex(QString::fromUtf8("Ж"), " "), "04 16");
    EXPECT_EQ(TextToHex(""), "");

    EXPECT_EQ(HexToBytes("4142ff"), QByteArray("AB\xff"));
    // An odd last digit has no pair and is dropped.
    EXPECT_EQ(HexToBytes("414"), QByteArray("A"));
    // The length follows from the text, six digits making three bytes. Bytes from the bad pair on
    // stay zero, even for the valid "42" after it. The explicit 3 is needed because a QByteArray
    // made from a bare literal would end at the first zero.
    EXPECT_EQ(HexToBytes("41zz42"), QByteArray("A\0\0", 3));   // stops at the bad pair
    EXPECT_EQ(HexToBytes(""), QByteArray());
}

TEST(UtilsText, HashesAndIds)
{
    EXPECT_EQ(TextSHA1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // The hash is taken over the UTF-8 bytes, here D0 96, so it does not depend on the system's
    // code page.
    EXPECT_EQ(TextSHA1(QString::fromUtf8("Ж")),
              QString::fromLatin1(QCryptographicHash::hash("\xd0\x96", QCryptographicHash::Sha1).toHex()));

    const QString a = NewGUIDString();
    // Upper case and without braces, unlike the default text of a QUuid.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, NewGUIDString());

    EXPECT_EQ(Base64OfText(QString::fromUtf8("Привет"), false), "0J/RgNC40LLQtdGC");
    const QString longText(100, 'x');   // 136 Base64 characters: two lines
    const QString wrapped = Base64OfText(longText, false);
    const QString plain = QString::fromLatin1(longText.toUtf8().toBase64());
    // The break falls after 76 characters, leaving 60 on the second line, and no break follows the
    // last one. Passing true keeps everything on one line.
    EXPECT_EQ(wrapped, plain.left(76) + "\r\n" + plain.mid(76));
    EXPECT_EQ(Base64OfText(longText, true), plain);
}

TEST(UtilsText, Addresses)
{
    struct Case {
        const char *address;
        const char *host;
        int port;
    };
    const Case cases[] = {
        {"localhost", "localhost", 0},     {"host:", "host", 0},
        {"192.168.0.1:8080", "192.168.0.1", 8080}, {"http://x:80", "http://x", 80},
        {"srv\\5555", "srv", 5555},        {"x:abc", "x", 0},
        {"a:1/2", "a:1", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        // Both outputs start with values no case expects, which shows that they are overwritten
        // even when the address has no port.
        QString host = "old";
        int port = -1;
        SplitAddressPort(c.address, host, port);
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
    EXPECT_TRUE(IsLocalAddress("http://LocalHost:8080"));
    EXPECT_TRUE(IsLocalAddress("127.0.0.1:80"));
    EXPECT_FALSE(IsLocalAddress("10.0.0.1:80"));
}

TEST(UtilsNumbers, RoundSum)
{
    struct Case {
        const char *amount;
        const char *step;
        int method;
        const char *result;
    };
    // Method 0 rounds to the nearest step and a half to the even one: 12.45 is 124.5 steps of 0.1
    // and goes to 124, while 12.35 is 123.5 steps and also goes to 124. Method 1 rounds up and -1
    // down by value, not by magnitude, so -12.45 gives -12.4 and -12.5. A step of 0 leaves the
    // amount alone.
    const Case cases[] = {
        {"12.45", "0.1", 0, "12.4"},   {"12.35", "0.1", 0, "12.4"},  {"12.45", "0.1", 1, "12.5"},
        {"12.41", "0.1", 1, "12.5"},   {"12.49", "0.1", -1, "12.4"}, {"12.46", "0.1", 0, "12.5"},
        {"12.4", "0.1", 1, "12.4"},    {"-12.45", "0.1", -1, "-12.5"}, {"-12.45", "0.1", 1, "-12.4"},
        {"-12.45", "0.1", 0, "-12.4"}, {"12.5", "1", 0, "12"},       {"13.5", "1", 0, "14"},
        {"13.01", "1", 1, "14"},       {"1234.56", "10", -1, "1230"}, {"1235", "10", 0, "1240"},
        {"1225", "10", 0, "1220"},     {"12.45", "0.05", 0, "12.45"}, {"12.45", "0.05", 1, "12.45"},
        {"12.45", "0", 1, "12.45"},    {"12.45", "0.1", 7, "12.4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " / " + c.step + " / " + std::to_string(c.method));
        EXPECT_EQ(RoundSum(money(c.amount), money(c.step), c.method).toPlainString(), c.result);
    }
}

TEST(UtilsPlaceholders, RunNothingAndReturnNeutralValues)
{
    kit::TempDir dir;
    const QString victim = dir.filePath("keep.txt");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Commands are never handed to a shell.
    EXPECT_FALSE(RunAndWait("rm -f " + victim));
    RunProgram("/bin/rm", victim);
    OpenURL("file://" + victim);
    ClockLabelAction();
    // Some of the calls above return nothing that is checked, so the surviving file is the
    // evidence that none of them ran the command.
    EXPECT_TRUE(QFile::exists(victim));
    EXPECT_FALSE(PreferPlainHTTP());
    BeepAsync(1000, 300);   // returns at once, whatever the terminal
}

TEST(UtilsDesktop, DocumentsAndLinksGoToTheDesktopHandlerAndReportItsAnswer)
{
    kit::TempDir dir;
    const QString document = dir.filePath("form.pdf");
    {
        QFile f(document);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // No handler installed: nothing opens.
    EXPECT_FALSE(RunProgram(document));
    EXPECT_FALSE(OpenURL("https://example.org/"));
    // The same calls run under both answers: the result must follow the handler, while the list of
    // requests stays the same.
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "the handler opens" : "the handler fails");
        kit::DesktopOpenerDouble desktop(opens);
        EXPECT_EQ(RunProgram(document), opens);
        EXPECT_EQ(OpenURL(" https://example.org/cabinet "), opens);
        EXPECT_EQ(OpenURL("mailto:support@example.org"), opens);
        // The blanks around the web address are gone by the time it reaches the handler, and the
        // document path arrives as a file URL.
        EXPECT_EQ(desktop.opened, (QList<QUrl>{QUrl::fromLocalFile(document), QUrl("https://example.org/cabinet"),
                                              QUrl("mailto:support@example.org")}));
        // Emptied so that the check at the end of the pass sees only the calls that must not reach
        // the handler.
        desktop.opened.clear();
        // Never asked: a missing file, a program with parameters, an address that is no web or mail link.
        EXPECT_FALSE(RunProgram(dir.filePath("missing.pdf")));
        EXPECT_FALSE(RunProgram("/bin/rm", document));
        EXPECT_FALSE(RunProgram(QString()));
        EXPECT_FALSE(OpenURL("file://" + document));
        EXPECT_FALSE(OpenURL(QString()));
        EXPECT_FALSE(OpenURL("javascript:alert(1)"));
        EXPECT_TRUE(desktop.opened.isEmpty());
    }
    EXPECT_TRUE(QFile::exists(document));
}

} // namespace

TEST(SafeBaseName, KeepsOnlyAPlainNameInsideItsFolder)
{
    // Both kinds of slash end a folder part, whatever the platform. An empty result means that no
    // usable name is left: nothing after the last slash, a dot name, or a line break inside.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {{"a.xml", "a.xml"}, {"dir/a.xml", "a.xml"}, {"..\\..\\a.xml", "a.xml"}, {"..", ""},
                 {".", ""},          {"", ""},               {"x/", ""},               {"a\nb", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(SafeBaseName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}
