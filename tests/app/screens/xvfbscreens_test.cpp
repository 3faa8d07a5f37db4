// The screen checks on the real program's windows: the real executable under
// a virtual X server with no window manager, from a fresh installation (no
// settings written: the program's own defaults, the virtual register and its
// banner), at 1024x768 and 1280x1024. The screens are opened by the keys and
// taps a cashier uses; the program runs the render tool's checks on each
// window as it is shown and after each step (MIRVALT_SCREEN_CHECKS), and the
// pass fails on each finding. Pictures and findings of every window stay in
// build/xvfb-screens/<pass>/ (NNNN.png, NNNN.txt, index.txt).

#include "../egaiswaybill.h"
#include "../programdata.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "core/currency.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "kit/httpstandinutm.h"
#include "kit/tempdir.h"
#include "screenpass.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>

namespace {

// Faults being mended on their own: told, not failed, until they are. None now.
const QRegularExpression MendedElsewhere(QStringLiteral("(?!)"));

// The stocked shop: the longest values a shop fills in (a 190-character name,
// a 250-character product name) and prices with kopecks.
const QString StockedFSRARID = QStringLiteral("030000123456");
const QString LongShopName = QStringLiteral(
    "Общество с ограниченной ответственностью «Торговый дом Северное сияние и партнёры», магазин продуктов и напитков "
    "у дома, круглосуточно и без выходных, отдел алкогольной продукции, вход сбоку");
const QString LongProductName = QStringLiteral(
    "Вино столовое полусладкое красное «Долина солнечных холмов» урожая 2021 года, выдержанное в дубовых бочках, "
    "бутылка стеклянная 0,75 л, в подарочной картонной упаковке с ручкой, производство: Краснодарский край, "
    "Темрюкский район, хозяйство «Южное» 12%");
const QString Milk = QStringLiteral("4600000012346"), Bread = QStringLiteral("4600000034560"),
              Gift = QStringLiteral("4600000056784");
const struct {
    QString name, code;
    const char *price;
} StockedGoods[] = {{QStringLiteral("Молоко"), Milk, "120.50"},
                    {QStringLiteral("Хлеб"), Bread, "7.50"},
                    {LongProductName, Gift, "1238.00"}};

QString sizeName(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

class XvfbScreens : public ::testing::TestWithParam<QSize> {
protected:
    XvfbScreens()
        : x(GetParam()), screen(GetParam()),
          records(QStringLiteral(MIRVALT_BUILD_DIR "/xvfb-screens/") + passName() + '_' + sizeName(GetParam())),
          Away(GetParam().width() - 2, GetParam().height() - 2)
    {
    }

    void SetUp() override
    {
        if (!xvfb::Session::available()) {
            if (kit::serversRequired())
                FAIL() << "Xvfb and xdotool are needed (tools/install-deps.sh)";
            GTEST_SKIP() << "no Xvfb or xdotool";
        }
        ASSERT_TRUE(x.running()) << "Xvfb did not start";
        QDir(records.folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(records.folder()));
        ASSERT_TRUE(QDir().mkpath(home.dataPath()));
    }
    void TearDown() override { xvfb::stopProgram(program); }

    // The pass's folder: "fresh" or "stocked".
    static QString passName()
    {
        const QString test = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        return test.startsWith(QLatin1String("Fresh")) ? QStringLiteral("fresh") : QStringLiteral("stocked");
    }

    // A shop's settings and data, written through the stores the program reads
    // before it starts: a long name, alcohol over the UTM stand-in, marking on;
    // goods of long and short names and prices with cents; a received waybill.
    void writeStockedShop()
    {
        xvfb::workingUTMHomePages(utm);
        TOptions settings(home.dataPath() + "EgaisOptions.db", EncryptedFile::keyFromText(kit::testKeyHex()));
        xvfb::alcoholShopOverUTM(settings, utm.host(), utm.port(), StockedFSRARID);
        settings.SetKassaName(LongShopName);
        settings.SetUseMarkir(true);
        settings.SetUseRests(true);
        xvfb::writeProgramData(settings, [] {
            xvfb::storeWaybill(StockedFSRARID);
            TDBKassaDataModule kassa;
            kassa.ConnectDB(true);
            for (const auto &[name, code, price] : StockedGoods) {
                TProduct p;
                p.ShortName = p.FullName = name;
                p.Price = Currency::fromString(QString::fromLatin1(price));
                p.SetProductType(ptNotAlcohol);
                p.AddBarcode(code);
                kassa.SaveProduct(p, false);
            }
        });
        settings.UpdateFile();
    }

    bool start()
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("MIRVALT_SCREEN_CHECKS"), records.folder());
        return xvfb::startProgram(program, x, home.home(), kit::testKeyHex(), env);
    }

    // Keys as xdotool names them, to whichever window holds the keyboard.
    void keys(const QStringList &names)
    {
        x.xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + names
                  + QStringList{QStringLiteral("getmouselocation")});
    }
    void type(const QString &text) { x.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}); }

    // The window's record after the last one known, once the step has been checked.
    std::optional<xvfb::CheckRecord> expect(const QString &window, const std::string &step)
    {
        const QRegularExpression pattern(QStringLiteral("^(%1)$").arg(window));
        std::optional<xvfb::CheckRecord> r = records.waitFor(pattern, m_mark);
        if (!r) {
            QStringList seen;
            for (const xvfb::CheckRecord &c : records.all())
                if (c.n > m_mark)
                    seen << QString::number(c.n) + ' ' + c.name();
            ADD_FAILURE() << step << ": no record of " << window.toStdString() << " after " << m_mark
                          << "; records since: " << seen.join(", ").toStdString() << "\nprogram "
                          << (program.state() == QProcess::Running ? "runs" : "ended") << "\n"
                          << logTail().toStdString();
            return r;
        }
        m_mark = std::max(m_mark, r->n);
        m_window = r->window;
        return r;
    }
    // The step: keys, then the window's record.
    bool step(const QStringList &names, const QString &window, const std::string &what)
    {
        m_mark = records.lastWhenQuiet();
        keys(names);
        return expect(window, what).has_value();
    }
    // A tap on the text's button, tab or row of the window the last step checked.
    bool tap(const QString &text, const QString &window, const std::string &what)
    {
        // The window's last record may still be on its way (a page that
        // builds once its tab is tapped, a slow machine).
        std::optional<xvfb::CheckRecord> r;
        QRect target;
        xvfb::waitUntil(
            [&] {
                r = records.latest(m_window);
                target = r ? records.tapTarget(*r, text) : QRect();
                return !target.isEmpty();
            },
            10000);
        if (target.isEmpty()) {
            ADD_FAILURE() << what << ": no «" << text.toStdString() << "» to tap in " << m_window.toStdString()
                          << (r ? " (" + records.file(*r, ".taps").toStdString() + ")" : std::string());
            return false;
        }
        m_mark = records.lastWhenQuiet();
        x.click(target.center());
        x.xdotool({QStringLiteral("mousemove"), QString::number(Away.x()), QString::number(Away.y())});
        return expect(window, what).has_value();
    }

    // The window's last record shows a button, tab or row of the text.
    bool shows(const QString &window, const QString &text) const
    {
        const std::optional<xvfb::CheckRecord> r = records.latest(window);
        return r && !records.tapTarget(*r, text).isEmpty();
    }

    // Escape until the window's record comes (a message or a drawer closes first).
    bool back(const QString &window, const std::string &what)
    {
        const QRegularExpression pattern(QStringLiteral("^(%1)$").arg(window));
        for (int i = 0; i < 3; ++i) {
            m_mark = records.lastWhenQuiet();
            keys({QStringLiteral("Escape")});
            if (const std::optional<xvfb::CheckRecord> r = records.waitFor(pattern, m_mark, 10000)) {
                // The window is back once no other window has a record after it.
                m_mark = records.last();
                m_window = r->window;
                if (records.all().last().window == window)
                    return true;
            }
        }
        ADD_FAILURE() << what << ": " << window.toStdString() << " did not come back with Escape";
        return false;
    }

    // The render tool draws the screens both reach at the size the program
    // opened them at on this screen: its fresh settings are the program's
    // defaults and it opens them by the program's own path.
    void expectTheRenderToolsSizes()
    {
        // Opened from the register menu (the declaration from the back
        // office's, of the same size). The lists' screens by their height, the
        // room of their rows: their width follows what the rows hold (the
        // tool's goods and receipts are not the fresh installation's none).
        const struct {
            const char *screen, *window;
            bool heightOnly;
        } both[] = {
            {"sale_check", "KassaForm", false},
            {"declarant_fresh", "DeclarantForm", false},
            {"kassasprav_rows", "KassaSpravForm", true},
            {"arhiv_list", "KassaArhivForm", true},
        };
        QStringList names;
        for (const auto &b : both)
            names << QString::fromLatin1(b.screen);
        const QString sizes = QDir(records.folder()).filePath(QStringLiteral("rendertool-sizes.txt"));
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("MIRVALT_SCREENS_ONLY"), QStringLiteral("^(%1)$").arg(names.join('|')));
        tool.setProcessEnvironment(env);
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral(MIRVALT_SCREENSHOTS_EXECUTABLE),
                   {QStringLiteral("--check"), QStringLiteral("--look"), QStringLiteral("dark"), QStringLiteral("--size"),
                    sizeName(screen), QStringLiteral("--settings"), QStringLiteral("fresh"), QStringLiteral("--sizes"), sizes});
        ASSERT_TRUE(tool.waitForFinished(240000)) << "the render tool did not end";
        const QString told = QString::fromUtf8(tool.readAll());
        std::map<QString, QString> drawn;
        QFile f(sizes);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << told.toStdString();
        for (const QString &line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
            drawn.emplace(line.section('\t', 0, 0), line.section('\t', 2, 2));
        for (const auto &b : both) {
            std::optional<xvfb::CheckRecord> opened;
            for (const xvfb::CheckRecord &r : records.all())
                if (!r.same && r.window == QLatin1String(b.window)) {
                    opened = r;
                    break;
                }
            if (!opened) {
                ADD_FAILURE() << b.window << ": the pass did not open it";
                continue;
            }
            QString tool = drawn[QString::fromLatin1(b.screen)];
            QString real = sizeName(opened->place.size());
            if (b.heightOnly) {
                tool = tool.section('x', 1);
                real = real.section('x', 1);
            }
            EXPECT_EQ(tool.toStdString(), real.toStdString())
                << b.screen << " drawn by the render tool, " << b.window << " opened by the program (record "
                << opened->n << ")";
        }
    }

    QString logTail() const
    {
        QFile f(home.dataPath() + "Logs/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).right(3000) : QString();
    }

    // Every finding of the pass, each once, with the first record that had it.
    void expectNoFindings()
    {
        std::map<QString, int> faults, told;
        for (const xvfb::CheckRecord &r : records.all()) {
            if (r.same || r.findings == 0)
                continue;
            for (const QString &f : records.findings(r)) {
                // The same fault of the same widget seen again in a later record of the window.
                const QString key = r.window + QStringLiteral(": ") + f.section(QStringLiteral(": "), 1);
                auto &into = MendedElsewhere.match(f).hasMatch() ? told : faults;
                if (!into.count(key))
                    into[key] = r.n;
            }
        }
        for (const auto &[f, n] : told)
            std::printf("mended elsewhere (record %04d): %s\n", n, f.toUtf8().constData());
        QStringList lines;
        for (const auto &[f, n] : faults)
            lines << QStringLiteral("%1 (%2)").arg(f, records.file({n}, QStringLiteral(".png")));
        EXPECT_TRUE(lines.isEmpty()) << lines.size() << " findings:\n" << lines.join('\n').toStdString();
    }

    kit::TempHome home;
    kit::UTMStandIn utm;
    xvfb::Session x;
    QSize screen;
    xvfb::ScreenRecords records;
    QProcess program;
    const QPoint Away;

    int m_mark = 0;
    QString m_window;   // the window of the last record a step waited for
};

} // namespace

// The cashier's round of a new register: the sale screen with four rows, the
// new-product form and the receipt closed, the goods catalogue, the archive
// with that receipt, a report, the
// settings pages (marking turned on there), marking and EDI, the back office,
// support and the EGAIS window with its lists.
TEST_P(XvfbScreens, FreshInstallation)
{
    ASSERT_TRUE(start());
    const QString menu = QStringLiteral("KassaStartForm");
    ASSERT_TRUE(expect(menu, "the register menu"));

    // The sale screen: four rows by price, the new-product form.
    ASSERT_TRUE(step({"1"}, "KassaForm", "the sale screen"));
    for (const char *price : {"151", "152", "153"}) {
        type(QString::fromLatin1(price));
        keys({"Return"});
    }
    type(QStringLiteral("154"));
    EXPECT_TRUE(step({"Return"}, "KassaForm", "four rows"));
    // A code the register does not know: the new-product form in the sale screen.
    type(QStringLiteral("4690000099003"));
    EXPECT_TRUE(step({"Return"}, "KassaForm", "the new-product form"));
    // F1 puts the keyboard in the name; a name typed, Enter ends it.
    keys({"F1"});
    type(QStringLiteral("Pechenye ovsyanoe"));
    EXPECT_TRUE(step({"Return"}, "KassaForm", "a name typed"));
    EXPECT_TRUE(step({"Escape"}, "KassaForm", "back to the receipt"));
    // "Новый товар (F1)": the new-product wizard.
    EXPECT_TRUE(step({"F1"}, "ProductCreateMasterForm", "the new-product wizard"));
    EXPECT_TRUE(step({"Escape"}, "KassaForm", "back to the receipt"));
    // Enter closes the receipt: the payment methods, cash, the change; the archive then holds it.
    EXPECT_TRUE(step({"Return"}, "KassaForm", "the payment methods"));
    EXPECT_TRUE(step({"Return"}, "KassaForm", "the change"));
    EXPECT_TRUE(step({"Return"}, "KassaForm", "the receipt closed"));
    ASSERT_TRUE(step({"Escape"}, menu, "back to the menu"));

    ASSERT_TRUE(step({"3"}, "KassaSpravForm", "the goods catalogue"));
    ASSERT_TRUE(step({"Escape"}, menu, "back to the menu"));

    ASSERT_TRUE(step({"5"}, "KassaArhivForm", "the archive"));
    if (tap("Продажа", "KassaArhivForm", "the closed receipt"))
        EXPECT_TRUE(step({"Escape"}, "KassaArhivForm", "back to the list"));
    EXPECT_TRUE(step({"F2"}, "KassaArhivForm", "the archive's operations"));
    EXPECT_TRUE(step({"Escape"}, "KassaArhivForm", "the operations closed"));
    ASSERT_TRUE(step({"Escape"}, menu, "back to the menu"));

    // "7. Отчеты", the first report's parameters and the report itself.
    ASSERT_TRUE(step({"7"}, menu, "the reports"));
    ASSERT_TRUE(step({"1"}, "ReportPrewievForm", "a report's parameters"));
    EXPECT_TRUE(step({"Return"}, "ReportPrewievForm", "a report"));
    ASSERT_TRUE(step({"Escape"}, menu, "back to the reports"));
    ASSERT_TRUE(step({"Escape"}, menu, "back to the menu"));

    // "9": the settings, each page and its inner pages; marking turned on.
    ASSERT_TRUE(step({"9"}, "KassaOptionsForm", "the settings"));
    const QStringList pages = {"Интерфейс", "Реквизиты", "Настройки", "Алкоголь", "Оборудование", "Оплаты", "Обмен"};
    for (const QString &page : pages) {
        if (!tap(page, "KassaOptionsForm", "the settings page " + page.toStdString()))
            continue;
        const std::optional<xvfb::CheckRecord> r = records.latest("KassaOptionsForm");
        QStringList inner;
        for (const xvfb::ScreenRecords::Tap &t : r ? records.taps(*r) : QList<xvfb::ScreenRecords::Tap>())
            if (t.kind == QLatin1String("tab") && !pages.contains(t.text))
                inner << t.text;
        for (const QString &tab : inner.mid(1))
            tap(tab, "KassaOptionsForm", "the settings page " + page.toStdString() + " / " + tab.toStdString());
    }
    ASSERT_TRUE(tap("Настройки", "KassaOptionsForm", "the settings page Настройки"));
    ASSERT_TRUE(tap("Основные", "KassaOptionsForm", "its main page"));
    ASSERT_TRUE(tap("Включена поддержка МАРКИРОВКИ", "KassaOptionsForm", "marking on"));
    ASSERT_TRUE(step({"Escape"}, menu, "the settings closed"));

    // "4. Маркировка и ЭДО", its EDI screen with the side menu.
    ASSERT_TRUE(step({"4"}, "MarkirovkaForm", "marking"));
    ASSERT_TRUE(step({"2"}, "EDIMainForm", "EDI"));
    // A new shop is asked to register first; without an operator's address it is told so.
    EXPECT_TRUE(step({"Return"}, "EDIRegisterForm", "EDI's registration"));
    EXPECT_TRUE(step({"Escape"}, "EDIMainForm", "the registration closed"));
    EXPECT_TRUE(step({"Return"}, "EDIMainForm", "EDI's message closed"));
    EXPECT_TRUE(tap("Меню", "EDIMainForm", "EDI's side menu"));
    EXPECT_TRUE(step({"Escape"}, "EDIMainForm", "the side menu closed"));
    ASSERT_TRUE(step({"Escape"}, "MarkirovkaForm", "back to marking"));
    ASSERT_TRUE(step({"Escape"}, menu, "back to the menu"));

    // "6. Остатки и склад": stock documents, the inventory, the declaration, labels, support.
    ASSERT_TRUE(step({"6"}, "BackStartForm", "the back office"));
    for (const auto &[key, window] : {std::pair{"1", "NakladForm"}, {"3", "InventForm"}, {"5", "PrintLabelsForm"},
                                      {"8", "SupportForm"}}) {
        const std::string what = "the back office's " + std::string(window);
        if (step({QString::fromLatin1(key)}, QString::fromLatin1(window), what))
            back("BackStartForm", what + " closed");
    }
    // The declaration warns that it is a trial first.
    if (step({"2"}, "BackStartForm", "the declaration's warning") && step({"Return"}, "DeclarantForm", "the declaration"))
        back("BackStartForm", "the declaration closed");
    back(menu, "back to the menu");

    // "2. ЕГАИС" on the emulated UTM: waybills, documents, rests, the lots and their help.
    ASSERT_TRUE(step({"2"}, "EGAISMainForm", "the EGAIS window"));
    ASSERT_TRUE(tap("Эмуляция УТМ. Для тестов", "EGAISMainForm", "the emulated UTM"));
    EXPECT_TRUE(tap("Документы", "EGAISMainForm", "EGAIS documents"));
    EXPECT_TRUE(tap("Остатки", "EGAISMainForm", "EGAIS rests"));
    if (tap("Партии", "EGAISRestsForm", "the lots")) {
        EXPECT_TRUE(tap("?", "EGAISRestsForm", "the lots' help"));
        back("EGAISMainForm", "the lots closed");
    }
    EXPECT_TRUE(tap("Накладные", "EGAISMainForm", "EGAIS waybills"));
    back(menu, "back to the menu");

    expectNoFindings();
    expectTheRenderToolsSizes();
}

// A shop at work: goods of long names and prices with kopecks sold and the
// receipt closed, the goods catalogue and a goods card, the archive's
// receipt, the back office's inventory, and the EGAIS window over the UTM
// with a stored waybill and its rows, the rests' operations and the act
// editor's rows, and the reference of partners.
TEST_P(XvfbScreens, StockedShop)
{
    ASSERT_NO_FATAL_FAILURE(writeStockedShop());
    ASSERT_EQ(LongShopName.size(), 190);
    ASSERT_EQ(LongProductName.size(), 250);
    ASSERT_TRUE(start());
    const QString menu = QStringLiteral("KassaStartForm");
    ASSERT_TRUE(expect(menu, "the register menu"));

    ASSERT_TRUE(step({"1"}, "KassaForm", "the sale screen"));
    for (const QString &code : {Milk, Bread, Gift}) {
        type(code);
        EXPECT_TRUE(step({"Return"}, "KassaForm", "a scanned row"));
    }
    EXPECT_TRUE(step({"Return"}, "KassaForm", "the payment methods"));
    EXPECT_TRUE(step({"Return"}, "KassaForm", "the change"));
    EXPECT_TRUE(step({"Return"}, "KassaForm", "the receipt closed"));
    ASSERT_TRUE(step({"Escape"}, menu, "back to the menu"));

    ASSERT_TRUE(step({"3"}, "KassaSpravForm", "the goods catalogue"));
    if (tap(LongProductName.left(40), "KassaSpravForm", "a goods card")) {
        EXPECT_TRUE(shows("KassaSpravForm", "Сохранить")) << "the goods card did not open";
        back("KassaSpravForm", "the goods card closed");
    }
    ASSERT_TRUE(back(menu, "back to the menu"));

    ASSERT_TRUE(step({"5"}, "KassaArhivForm", "the archive"));
    if (tap("Продажа", "KassaArhivForm", "the closed receipt"))
        EXPECT_TRUE(step({"Escape"}, "KassaArhivForm", "back to the list"));
    ASSERT_TRUE(step({"Escape"}, menu, "back to the menu"));

    ASSERT_TRUE(step({"6"}, "BackStartForm", "the back office"));
    if (step({"3"}, "InventForm", "the inventory"))
        back("BackStartForm", "the inventory closed");
    back(menu, "back to the menu");

    ASSERT_TRUE(step({"2"}, "EGAISMainForm", "the EGAIS window"));
    if (tap("N-17", "EGAISMainForm", "the waybill")) {
        if (tap("Перейти к строкам", "EGAISMainForm", "the waybill's rows")) {
            EXPECT_TRUE(shows("EGAISMainForm", "Проверка марок")) << "the waybill's rows page did not open";
            back("EGAISMainForm", "the waybill's main page");
        }
        back("EGAISMainForm", "the waybills");
    }
    EXPECT_TRUE(tap("Остатки", "EGAISMainForm", "EGAIS rests"));
    if (tap("Операции", "EGAISMainForm", "the rests' operations")) {
        if (tap("Создать документ ЕГАИС", "EGAISRestsAddForm", "the act editor")) {
            if (tap("Списать с остатков магазина", "EGAISRestsAddForm", "the act editor's rows"))
                EXPECT_TRUE(shows("EGAISRestsAddForm", "Добавить")) << "the act editor's rows page did not open";
            back("EGAISMainForm", "the act editor closed");
        }
    }
    if (tap("Меню", "EGAISMainForm", "the EGAIS menu")) {
        if (tap("Справочники", "EGAISMainForm|EGAISSpravForm", "the references"))
            back("EGAISMainForm", "the references closed");
    }
    back(menu, "back to the menu");

    expectNoFindings();
}

INSTANTIATE_TEST_SUITE_P(Sizes, XvfbScreens, ::testing::Values(QSize(1024, 768), QSize(1280, 1024)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return sizeName(info.param).toStdString();
                         });
