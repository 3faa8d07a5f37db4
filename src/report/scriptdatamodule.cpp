/*
 * Runs a shop script over a receipt and returns the text it builds. GetChequeText picks the file
 * by kind, creates a fresh engine for the call, loads the prelude, copies the receipt into plain
 * script objects and calls the script's GetCheckText under a watchdog thread. Compile errors are
 * logged and give an empty text, while run-time errors and timeouts are thrown. The prelude must
 * run before the receipt is published, because it defines the function that does the publishing.
 */
#include "report/scriptdatamodule.h"

#include "report/scriptoptions.h"

#include "catalog/check.h"
#include "catalog/checkrow.h"
#include "catalog/paylist.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/settings/optionscatalogue.h"
#include "core/utils.h"

#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QJSValueIterator>
#include <QRegularExpression>
#include <condition_variable>
#include <mutex>
#include <thread>

// Points at the module constructed last; the constructor sets it.
TScriptDataModule *ScriptDataModule = nullptr;

namespace {

// The position in the array is the value a script sees: ctSale is 0, ctReturn 1, ctBuy 5.
// Check.CheckType is passed as the enum's integer, so the order here has to follow that enum.
const char *const kCheckTypes[] = {"ctSale", "ctReturn", "ctOpenBottle", "ctOpenSession", "ctCloseSession", "ctBuy",
                                   "ctReturnBuy", "ctCorrectSale", "ctCorrectSaleReturn", "ctCorrectBuy",
                                   "ctCorrectBuyReturn"};

// Scripts get amounts as ordinary numbers, so they can calculate with them and format them
// directly.
QJSValue money(const Currency &c)
{
    return QJSValue(c.toDouble());
}

// The object holds copies of the row's values, so a script that assigns to them changes its own
// object and not the receipt. Product is a nested object, which lets a script write
// GetRow(0).Product.Cod.
QJSValue rowObject(QJSEngine &e, const TCheckRow &r)
{
    QJSValue o = e.newObject();
    o.setProperty("Name", r.Name());
    o.setProperty("Barcode", r.Barcode);
    o.setProperty("Price", money(r.Price()));
    o.setProperty("Quantity", r.Quantity());
    o.setProperty("DiscountProc", r.DiscountProc());
    o.setProperty("DiscountSumma", money(r.DiscountSumma()));
    o.setProperty("DiscountPrice", money(r.DiscountPrice()));
    o.setProperty("Summa", money(r.Summa()));
    o.setProperty("FullSumma", money(r.FullSumma()));
    o.setProperty("NalogSumma", money(r.NalogSumma()));
    o.setProperty("Deleted", r.Deleted);
    QJSValue p = e.newObject();
    p.setProperty("Cod", r.Product.Cod);
    p.setProperty("Name", r.Product.Name());
    p.setProperty("FullName", r.Product.FullName);
    p.setProperty("Price", money(r.Product.Price));
    p.setProperty("Weight", r.Product.Weight);
    o.setProperty("Product", p);
    return o;
}

QJSValue payObject(QJSEngine &e, const TPay &p)
{
    QJSValue o = e.newObject();
    o.setProperty("Name", p.Name);
    o.setProperty("Summa", money(p.Summa));
    o.setProperty("PayMethod", p.PayMethod);
    o.setProperty("RRN", p.RRN);
    return o;
}

// Helpers and index checks written in the script language itself. The
// native side is an argument, so a script reaches it only through these.
const char *kPrelude = R"JS(
(function (g, native) {
    function list(items, what) {
        return Object.freeze({
            Count: items.length,
            Items: function (i) {
                if (!(i >= 0 && i < items.length)) throw new RangeError(what + ": индекс " + i + " вне списка (0.." + (items.length - 1) + ")");
                return items[i];
            }
        });
    }
    g.__make = function (check, rows, pays) {
        check.Rows = list(rows, "Строки чека");
        check.GetRow = function (i) { return check.Rows.Items(i); };
        var payList = list(pays, "Оплаты чека");
        check.GetPay = function (i) { return payList.Items(i); };
        check.PayList = payList;
        g.Check = Object.freeze(check);
        g.PayList = payList;
    };
    g.TextToRight = function (aText, aLength) {
        aText = String(aText);
        while (aText.length < aLength) aText = " " + aText;
        return aText;
    };
    g.GetPayMethodName = function (n) { return native.GetPayMethodName(n); };
    g.GetNDS = function (i) {
        if (!(i >= 0 && i < native.NDSCount())) throw new RangeError("Ставка НДС: индекс " + i + " вне списка");
        return Object.freeze({ fCod: native.NDSCod(i), fName: native.NDSName(i), fValue: native.NDSValue(i) });
    };
    g.Options = Object.freeze({
        ReadString: function (s, k, d) { return native.ReadString(s, k, d === undefined ? "" : String(d)); },
        ReadInteger: function (s, k, d) { return native.ReadInteger(s, k, d === undefined ? 0 : d); },
        ReadBool: function (s, k, d) { return native.ReadBool(s, k, !!d); },
        GetPayMethodName: g.GetPayMethodName
    });
})
)JS";

// Interrupts the engine when the run takes longer than the limit.
class Watchdog {
public:
    // The thread holds a reference to the engine, so the engine must outlive the watchdog.
    // GetChequeText declares the engine first and keeps the watchdog in an inner block.
    Watchdog(QJSEngine &engine, int ms)
        : m_thread([this, &engine, ms] {
              std::unique_lock lock(m_mutex);
              // The predicate covers spurious wake-ups and a run that finished before the wait
              // began. The result is false only when the time is up and m_done is still unset.
              if (!m_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_done; })) {
                  m_fired = true;
                  // Raised under the lock after m_fired is set, so once the interrupt takes effect
                  // fired() already answers true.
                  engine.setInterrupted(true);
              }
          })
    {
    }
    // Wakes the thread early and waits for it, so a quick script does not cost the full limit. It
    // also runs on an early return or an exception, which keeps the thread from touching a
    // destroyed engine.
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    bool fired()
    {
        std::lock_guard lock(m_mutex);
        return m_fired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_done = false;
    bool m_fired = false;
    // Declared last because members are initialised in this order: the thread starts at once and
    // uses the mutex, the condition variable and both flags.
    std::thread m_thread;
};

QString errorPosition(const QJSValue &error)
{
    const int line = error.property("lineNumber").toInt();
    const QJSValue column = error.property("columnNumber");
    return column.isUndefined() || column.toInt() <= 0 ? QString::number(line)
                                                       : QStringLiteral("%1:%2").arg(line).arg(column.toInt());
}

} // namespace

TScriptDataModule::TScriptDataModule(QObject *owner) : QObject(owner)
{
    ScriptDataModule = this;
}

// Looks in the work folder first and then in RealPath. An unknown kind, missing Options or a
// missing file gives an empty string.
QString TScriptDataModule::ScriptFile(int kind)
{
    QString relative;
    switch (kind) {
    case 0:
    case 1: relative = QStringLiteral("SCRIPT/Cheque.txt"); break;
    case 2: relative = QStringLiteral("SCRIPT/Kitchen.txt"); break;
    case 3: relative = QStringLiteral("SCRIPT/PreCheque.txt"); break;
    default: return {};
    }
    if (!Options)
        return {};
    QString file = Options->WorkPath() + relative;
    if (!QFileInfo::exists(file))
        file = Options->RealPath() + relative;
    // The language replaces the extension: with Language "en", Cheque.txt becomes Cheque.en in the
    // folder already chosen. If that file does not exist the answer is empty, with no return to
    // the .txt.
    if (!Options->Language.isEmpty())
        file = file.left(file.lastIndexOf('.')) + '.' + Options->Language;
    return QFileInfo::exists(file) ? file : QString();
}

// An empty result can mean that there is no script, that it could not be read, that it did not
// compile or that it returned an empty string. The compile case is the one that leaves a log line
// here.
QString TScriptDataModule::GetChequeText(const TCheck &check, int kind, int width)
{
    const QString file = ScriptFile(kind);
    if (file.isEmpty())
        return {};
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString source = QString::fromUtf8(f.readAll());

    QJSEngine engine;   // no extensions: no console, no files, no network
    ScriptOptions native;
    // The object lives on the stack and has no parent; without this call the engine would take
    // ownership and its garbage collector could delete it.
    QJSEngine::setObjectOwnership(&native, QJSEngine::CppOwnership);
    // The prelude evaluates to a function, which is called with the global object and the native
    // options. The native object stays an argument captured by closures and does not become a
    // global name.
    engine.evaluate(QString::fromUtf8(kPrelude)).call({engine.globalObject(), engine.newQObject(&native)});
    QJSValue types = engine.newObject();
    // Each constant is reachable both ways, as TCheckType.ctReturn and as plain ctReturn.
    for (int i = 0; i < int(std::size(kCheckTypes)); ++i) {
        types.setProperty(QString::fromLatin1(kCheckTypes[i]), i);
        engine.globalObject().setProperty(QString::fromLatin1(kCheckTypes[i]), i);
    }
    engine.globalObject().setProperty("TCheckType", types);

    QJSValue c = engine.newObject();
    c.setProperty("Cod", check.Cod);
    c.setProperty("CheckType", int(check.CheckType));
    // Script numbers are doubles, which hold whole numbers exactly up to 2^53.
    c.setProperty("DocNumber", double(check.DocNumber));
    c.setProperty("DocDate", check.DocDate.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    c.setProperty("Kassir", check.Kassir);
    c.setProperty("Summa", money(check.Summa()));
    c.setProperty("FullSumma", money(check.FullSumma()));
    c.setProperty("DiscountSumma", money(check.DiscountSumma()));
    c.setProperty("NalogSumma", money(check.NalogSumma()));
    c.setProperty("Quantity", check.Quantity());
    c.setProperty("PaySumma", money(check.PaySumma()));
    c.setProperty("CardNumber", check.CardNumber);
    QJSValue rows = engine.newArray();
    // A separate counter keeps the script's indexes dense: with rows A, B (deleted) and C, the
    // script sees A as 0, C as 1 and a Count of 2.
    int n = 0;
    for (const auto &r : check.Rows)
        if (!r->Deleted)
            rows.setProperty(quint32(n++), rowObject(engine, *r));
    QJSValue pays = engine.newArray();
    n = 0;
    for (const auto &p : check.PayList)
        pays.setProperty(quint32(n++), payObject(engine, *p));
    // __make adds Rows, GetRow, PayList and GetPay, then freezes the object and publishes it as
    // Check. Properties of c must therefore be set before this call; later ones would not be
    // taken.
    engine.globalObject().property("__make").call({c, rows, pays});

    // Dynamic import would reach other files.
    if (source.contains(QRegularExpression(QStringLiteral("\\bimport\\s*\\(")))) {
        // The test is on the plain text, so the word followed by a bracket is refused in a comment
        // or a string too. The position is given as 0 because no line is worked out.
        Log().Error(QStringLiteral("Ошибка компиляции скрипта: импорт модулей запрещен(0)"), QStringLiteral("SCRIPT"));
        return {};
    }
    // Every step that may run script code (getters, toString, valueOf,
    // Proxy traps) stays under the watchdog, the final conversions too.
    QString text, failure;
    // Taken before the script runs, so that replacing String changes nothing.
    const QJSValue toText = engine.evaluate(QStringLiteral("(function (S) { return function (v) { return S(v); }; })(String)"));
    {
        // The time limit starts here, so building the receipt objects does not count against it.
        // The block ends before the engine is destroyed.
        Watchdog dog(engine, m_timeLimitMs);
        QStringList stack;
        QJSValue result = engine.evaluate(source, file, 1, &stack);
        // A SyntaxError counts as a compile failure: logged, with an empty result. Other errors
        // from the top level of the script, such as an unknown name, go on to the run-time branch
        // below.
        if (result.isError() && !dog.fired() && result.property("name").toString() == QLatin1String("SyntaxError")) {
            const QString message = result.property("message").toString();
            // Asked again because reading name and message may itself run script code and use up
            // the time.
            if (!dog.fired()) {
                Log().Error(QStringLiteral("Ошибка компиляции скрипта: %1(%2)").arg(message, errorPosition(result)),
                            QStringLiteral("SCRIPT"));
                return {};
            }
        }
        if (!result.isError() && !dog.fired()) {
            // Evaluating the source has only defined the function; the receipt text is made by the
            // call below.
            const QJSValue fn = engine.globalObject().property("GetCheckText");
            if (!fn.isCallable() && !dog.fired()) {
                Log().Error(QStringLiteral("Ошибка компиляции скрипта: нет функции GetCheckText(0)"), QStringLiteral("SCRIPT"));
                return {};
            }
            result = fn.call({width});
        }
        if (!result.isError() && !dog.fired()) {
            // The result's own toString, valueOf or traps run here, in the script.
            const QJSValue converted = toText.call({result});
            // An error thrown during the conversion replaces the result, so it is reported like an
            // error in GetCheckText itself. A function that returns nothing converts to the text
            // "undefined".
            if (converted.isError())
                result = converted;
            else if (!dog.fired())
                text = converted.toString();
        }
        if (result.isError() && !dog.fired())
            failure = QStringLiteral("%1 (строка %2)").arg(result.property("message").toString(), errorPosition(result));
        // Checked last, so a timeout wins over any text or error collected above. The limit is
        // shown in seconds: 5000 gives 5 and 1500 gives 1.5.
        if (dog.fired())
            throw std::runtime_error(QStringLiteral("Скрипт %1 выполнялся дольше %2 с и прерван")
                                         .arg(QFileInfo(file).fileName()).arg(m_timeLimitMs / 1000.0)
                                         .toStdString());
    }
    // A null string means no error; the formatted message is never null, even when the script's
    // own message is empty.
    if (!failure.isNull())
        throw std::runtime_error(QStringLiteral("Ошибка выполнения скрипта %1: %2")
                                     .arg(QFileInfo(file).fileName(), failure)
                                     .toStdString());
    return text;
}

