/*
 * Drives TScriptDataModule::GetChequeText with scripts written to a temporary folder, and compares
 * the returned text, the thrown errors and the log lines. The fixture builds one receipt that the
 * tests read; most of them write a SCRIPT file, ask for the text by kind and width, then check the
 * outcome. Two error paths are kept apart: a script that does not compile gives empty text and one
 * logged error, while one that fails or runs too long throws std::runtime_error. The last tests
 * store settings and read them back through the script's Options object.
 */
#include "catalog/check.h"
#include "catalog/checkrow.h"
#include "core/log.h"
#include "report/scriptdatamodule.h"
#include "report/scriptoptions.h"
#include "core/settings/optionscatalogue.h"
#include "core/settings/options.h"
#include "kit/files.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"
#include "reporttestsupport.h"

#include <QElapsedTimer>
#include <QJSEngine>

using namespace reporttest;

namespace {

class ScriptTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Scripts are looked up below this path, so a test sees just the files it writes here,
        // unless it sets another path.
        Options->SetRealPath(exe.path());
        Options->SetKassaName(QStringLiteral("Магазин Вега"));
        // The observer captures the fixture, so TearDown has to replace it before the fixture is
        // destroyed; a later log line would otherwise write into a dead list.
        SetLogObserver([this](TLogType level, const QString &message, const QString &tag) {
            if (level == TLogType::Error)
                errors << tag + ": " + message;
        });
        // A receipt with two rows, a discount and two payments.
        check.DocNumber = 17;
        // A fixed date and time, because whole texts are compared with stored golden files.
        check.DocDate = QDateTime(QDate(2026, 3, 5), QTime(10, 30));
        check.Kassir = QStringLiteral("Иванова");
        addRow(QStringLiteral("Сок яблочный 1 л"), "120.50", 2, "0");
        addRow(QStringLiteral("Хлеб бородинский нарезной в упаковке"), "45.00", 1, "5.00");
        // The payments cover the receipt exactly: 120.50 * 2 + 45.00 - 5.00 = 281 = 200 + 81.
        check.PayList.AddPay(0, Currency::fromString("200"), 0);
        check.PayList.AddPay(1, Currency::fromString("81"), 0);
    }
    void TearDown() override { SetLogObserver({}); }
    void addRow(const QString &name, const char *price, double quantity, const char *discount)
    {
        // The code is taken from the row count before the row is added, so the rows get 1 and 2.
        // The pointer is handed to the check and not deleted here.
        auto *r = new TCheckRow;
        r->Product.Cod = int(check.Rows.size()) + 1;
        r->ProductName = name;
        r->SetPrice(Currency::fromString(QString::fromLatin1(price)));
        r->SetQuantity(quantity);
        r->SetDiscountSumma(Currency::fromString(QString::fromLatin1(discount)));
        check.AddRow(r);
    }
    // Writing the same name again replaces the script, which the tests with tables of cases rely
    // on.
    QString script(const QString &folder, const QString &name, const QString &text)
    {
        kit::writeFile(folder + "/SCRIPT/" + name, text.toUtf8());
        return folder + "/SCRIPT/" + name;
    }
    kit::SettingsScope settings;
    kit::TempDir exe;
    TCheck check;
    QStringList errors;
};

} // namespace

TEST_F(ScriptTest, ShippedScriptsAtTwoWidths)
{
    // Replaces the temporary path of SetUp, so the scripts that come with the program are run.
    Options->SetRealPath(resources());
    TScriptDataModule m;
    for (int kind : {0, 2, 3})
        for (int width : {32, 48}) {
            const QString text = m.GetChequeText(check, kind, width);
            const QString golden = QString::fromUtf8(
                kit::readFile(QStringLiteral(MIRVALT_SOURCE_DIR "/tests/report/golden/kind%1_w%2.txt").arg(kind).arg(width)));
            EXPECT_EQ(text, golden) << kind << " " << width;
            // The golden file alone would accept a line too wide if it held one itself, so the
            // width is checked separately.
            for (const QString &line : text.split('\n'))
                EXPECT_LE(line.size(), width) << line.toStdString();
        }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ScriptTest, FileByKindDataFolderFirstThenLanguage)
{
    // Kind 2 reads Kitchen, kinds 0 and 1 both read Cheque. Kinds 3 and 4 find no file here, and
    // that gives empty text without an error line.
    script(exe.path(), "Kitchen.txt", "function GetCheckText(w) { return 'exe'; }");
    script(exe.path(), "Cheque.txt", "function GetCheckText(w) { return 'cheque ' + w; }");
    TScriptDataModule m;
    EXPECT_EQ(m.GetChequeText(check, 2, 32), "exe");
    EXPECT_EQ(m.GetChequeText(check, 0, 32), "cheque 32");
    EXPECT_EQ(m.GetChequeText(check, 1, 40), "cheque 40");
    EXPECT_EQ(m.GetChequeText(check, 3, 32), "");
    EXPECT_EQ(m.GetChequeText(check, 4, 32), "");
    // The same module picks up a file added after its first calls, so the lookup is made anew for
    // each text. The work folder wins over the program's folder.
    script(Options->WorkPath(), "Kitchen.txt", "function GetCheckText(w) { return 'data'; }");
    EXPECT_EQ(m.GetChequeText(check, 2, 32), "data");
    // The language replaces the suffix: Cheque.ru is wanted, and while it is absent Cheque.txt is
    // not used in its place.
    Options->Language = "ru";
    EXPECT_EQ(m.GetChequeText(check, 0, 32), "");
    script(exe.path(), "Cheque.ru", "function GetCheckText(w) { return 'ru'; }");
    EXPECT_EQ(m.GetChequeText(check, 0, 32), "ru");
    Options->Language.clear();
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ScriptTest, CompileErrorGivesEmptyTextAndAnErrorLine)
{
    script(exe.path(), "Cheque.txt", "function GetCheckText(w) {\n  return 'a' +;\n}");
    TScriptDataModule m;
    EXPECT_EQ(m.GetChequeText(check, 0, 32), "");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("SCRIPT: Ошибка компиляции скрипта: ")) << errors[0].toStdString();
    // The faulty expression is on the second line of the script. The message must end in that line
    // number, with or without a column: "(2)" or "(2:15)".
    EXPECT_TRUE(errors[0].contains(QRegularExpression(QStringLiteral("\\(2(:\\d+)?\\)$")))) << errors[0].toStdString();
}

TEST_F(ScriptTest, RunTimeErrorsReachTheCaller)
{
    // The receipt has two rows and two payments, so the valid indexes are 0 and 1. Rows.Count,
    // which is 2, is the first index past the end.
    struct Case {
        const char *body;
        const char *error;
    } cases[] = {
        {"return Check.GetRow(Check.Rows.Count).Name;", "индекс 2 вне списка"},
        {"return Check.Rows.Items(-1).Name;", "индекс -1 вне списка"},
        {"throw new Error('сломано');", "сломано"},
        {"return Check.GetPay(2).Summa;", "индекс 2 вне списка"},
    };
    TScriptDataModule m;
    for (const Case &c : cases) {
        script(exe.path(), "Cheque.txt", QStringLiteral("function GetCheckText(w) { %1 }").arg(QString::fromUtf8(c.body)));
        try {
            m.GetChequeText(check, 0, 32);
            // Reached only when nothing was thrown.
            ADD_FAILURE() << "no error for " << c.body;
        } catch (const std::runtime_error &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.error))) << e.what();
        }
    }
}

TEST_F(ScriptTest, EndlessScriptIsInterrupted)
{
    script(exe.path(), "Cheque.txt", "function GetCheckText(w) { for (;;) {} }");
    TScriptDataModule m;
    // The limit is 300 ms; the bound of 5000 ms below leaves room for a slow machine and still
    // catches a script that is not stopped.
    m.SetTimeLimitMs(300);
    QElapsedTimer t;
    t.start();
    EXPECT_THROW(m.GetChequeText(check, 0, 32), std::runtime_error);
    EXPECT_LT(t.elapsed(), 5000);
}

TEST_F(ScriptTest, ScriptsSeeNoSecretsAndNoHostObjects)
{
    Options->WriteString("KASSA", "PinPadPassword", "topsecret");
    Options->WriteString("KASSA", "KassaINN", "7701");
    // The hidden setting gives the caller's default, "-", as if it were not stored. TextToRight
    // pads "abcde" to 8 with three blanks, and leaves it whole when the width of 3 is too small.
    script(exe.path(), "Cheque.txt",
           "function GetCheckText(w) { return [Options.ReadString('KASSA','KassaINN',''),"
           " Options.ReadString('KASSA','PinPadPassword','-'), typeof console, typeof Qt, typeof require,"
           " TextToRight('abcde', 8), TextToRight('abcde', 3), ctReturn, GetPayMethodName(1)].join('|'); }");
    TScriptDataModule m;
    EXPECT_EQ(m.GetChequeText(check, 0, 32), "7701|-|undefined|undefined|undefined|   abcde|abcde|1|БЕЗНАЛИЧНЫЕ");
    // Ends like a compile error: empty text and one logged line, with no exception.
    script(exe.path(), "Cheque.txt", "function GetCheckText(w) { return import('/etc/passwd'); }");
    EXPECT_EQ(m.GetChequeText(check, 0, 32), "");
    EXPECT_EQ(errors.size(), 1);
}

// A shop's own script attacking the program: every one ends, within the
// limit, as an error the caller gets; none hangs or crashes.
TEST_F(ScriptTest, HostileScriptsEndAsErrors)
{
    // Several bodies return at once and loop only when the result is turned into text or the error
    // is read, so the time limit must cover those steps too.
    struct Case {
        const char *name;
        const char *body;   // of GetCheckText(w)
        const char *error;  // part of the error text
    } cases[] = {
        {"endless toString", "return {toString(){for(;;){}}};", "прерван"},
        {"endless valueOf", "return {toString: null, valueOf(){for(;;){}}};", "прерван"},
        {"raising toString", "return {toString(){throw new Error('плохо')}};", "плохо"},
        {"endless Proxy trap", "return new Proxy({}, {get(){for(;;){}}});", "прерван"},
        {"endless error message getter",
         "var e = new Error('x'); Object.defineProperty(e, 'message', {get(){for(;;){}}}); throw e;", "прерван"},
        {"endless line number getter",
         "var e = new Error('x'); Object.defineProperty(e, 'lineNumber', {get(){for(;;){}}}); throw e;", "прерван"},
        {"native global", "return __native.NDSName(100000);", "__native"},
        {"NDS index out of range", "return GetNDS(100000).fName;", "вне списка"},
        {"deep recursion", "function f(n) { return f(n + 1) + 1; } return f(0);", "Ошибка выполнения"},
        {"endless getter of the entry", "", "прерван"},
    };
    // One module serves all the cases, so an interrupt must not outlast its own call: "raising
    // toString" follows two interrupted scripts and still has to report its own message.
    TScriptDataModule m;
    m.SetTimeLimitMs(300);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty body selects a script where GetCheckText is itself a getter that loops, so the
        // time runs out while the function is looked up, before it is called.
        const QString text = *c.body ? QStringLiteral("function GetCheckText(w) { %1 }").arg(QString::fromUtf8(c.body))
                                     : QStringLiteral("Object.defineProperty(this, 'GetCheckText', {get(){for(;;){}}});");
        script(exe.path(), "Cheque.txt", text);
        QElapsedTimer t;
        t.start();
        try {
            const QString out = m.GetChequeText(check, 0, 32);
            ADD_FAILURE() << "no error, text " << out.toStdString();
        } catch (const std::runtime_error &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.error))) << e.what();
        }
        EXPECT_LT(t.elapsed(), 5000);
    }
}

// The native side checks its own arguments: a bad index is a script error.
TEST_F(ScriptTest, NativeEntriesRefuseBadIndexes)
{
    QJSEngine engine;
    ScriptOptions native;
    // The object lives on the stack and has no parent; without this the engine would take
    // ownership and could delete it.
    QJSEngine::setObjectOwnership(&native, QJSEngine::CppOwnership);
    engine.globalObject().setProperty("n", engine.newQObject(&native));
    // The last call uses the count as an index, one past the end; 2147483647 is the largest int.
    for (const char *call : {"n.NDSName(100000)", "n.NDSCod(-1)", "n.NDSValue(2147483647)", "n.NDSName(n.NDSCount())"}) {
        SCOPED_TRACE(call);
        const QJSValue r = engine.evaluate(QString::fromLatin1(call));
        EXPECT_TRUE(r.isError());
        EXPECT_TRUE(r.toString().contains(QStringLiteral("вне списка"))) << r.toString().toStdString();
    }
}

// Every secret of the catalogue, stored, reads as "" through the script API.
TEST_F(ScriptTest, EverySecretOfTheCatalogueReadsEmpty)
{
    // Each key is tried in these sections as well as in those the catalogue names, so hiding must
    // not depend on the section a key is stored under.
    QStringList sections = {"PARTNER", "KASSA", "FR", "LABELSCALES", "PGSQL", "1", "EXCHANGE"};
    for (const TOptionInfo &o : OptionsCatalogue())
        if (o.secret)
            sections << QString::fromLatin1(o.section);
    sections.removeDuplicates();
    // Guards against an empty key list, with which the script would read nothing and the test
    // would pass.
    ASSERT_TRUE(SecretOptionKeys().contains("SuperPass"));
    QStringList reads;
    for (const QString &key : SecretOptionKeys()) {
        for (const QString &section : sections) {
            // The stored values are not empty, so the joined text is empty only if every single
            // read was.
            Options->WriteString(section, key, "секрет-" + key);
            reads << QStringLiteral("Options.ReadString('%1','%2','')").arg(section, key);
        }
    }
    Options->WriteString("KASSA", "KassaINN", "7701");   // a plain setting still reads
    script(exe.path(), "Cheque.txt",
           QStringLiteral("function GetCheckText(w) { return [%1].join('') + '|' + Options.ReadString('KASSA','KassaINN',''); }")
               .arg(reads.join(',')));
    TScriptDataModule m;
    EXPECT_EQ(m.GetChequeText(check, 0, 32), "|7701");
}
