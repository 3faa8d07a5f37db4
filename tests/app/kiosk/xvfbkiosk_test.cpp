// The program as a register kiosk runs it: the real executable under a
// virtual X server with no window manager, so nobody but the program gives
// the keyboard to a window or raises one. Keys go to whichever window holds
// the keyboard (as a scanner's do), never to a window named by the test, and
// the pointer lies outside the windows. A screenshot of each step goes to
// build/xvfb-kiosk/<test>/. The same tests run against the sanitized program.

#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "core/barcodeutils.h"
#include "core/critical.h"
#include "core/currency.h"
#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "core/db/connectiondefs.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "egais/egais.h"
#include "kit/freeport.h"
#include "kit/httpstandinutm.h"
#include "kit/printers.h"
#include "kit/tempdir.h"
#include "program/maindbdatamodule.h"
#include "../programdata.h"
#include "../xvfbprogramtest.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QVariant>
#include <gtest/gtest.h>

#include <csignal>

namespace {

const QSize Screen(1024, 768);
const QString FSRARID = QStringLiteral("030000123456");
// Where the EGAIS window's "Меню" button and its side menu's items lie in it.
constexpr int MenuX = 40, MenuY = 32, SideX = 120, OptionsY = 445;
// The "Документы" tab, its "Служебные" and their "Загрузить XML".
constexpr int DocumentsX = 197, DocumentsY = 99, ServiceTabX = 420, ServiceTabY = 99, LoadXmlX = 305, LoadXmlY = 213;
// A screen that leaves room below the sale screen (at 1024x768 it takes the
// whole of it for its receipt rows), so the pointer can lie off it.
const QSize WideScreen(1280, 1024);

QString ean13(const QString &twelve)
{
    return twelve + EANCheckDigit(twelve);
}
const QString Milk = ean13(QStringLiteral("460000001234"));
const QString Bottle = ean13(QStringLiteral("460000002345"));
const QString Unknown = ean13(QStringLiteral("469000009900"));
const QString Bread = ean13(QStringLiteral("460000003456"));

// A mark of the newer kind, 150 characters.
QString mark150()
{
    return QStringLiteral("100200" "00000001" "05" "24" "001") + QString(129, u'K');
}

class XvfbKiosk : public xvfb::ProgramTest {
protected:
    explicit XvfbKiosk(QSize screen = Screen)
        : ProgramTest(screen, QStringLiteral(MIRVALT_BUILD_DIR "/xvfb-kiosk"))
    {
    }

    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        xvfb::workingUTMHomePages(utm);
        auto options = freshSettings();
        xvfb::menuOffThePointer(*options);
        xvfb::alcoholShopOverUTM(*options, utm.host(), utm.port(), FSRARID);
        options->SetSendEGAIS(true);
        writeGoods(*options);
    }

    void TearDown() override
    {
        xvfb::stopProgram(program);
        output += program.readAll();
        xvfb::expectNoSanitizerReport(output);
    }

    // A product to scan and a marked bottle, in the register's database.
    void writeGoods(TOptions &settings)
    {
        xvfb::writeProgramData(settings, [&] {
            TDBKassaDataModule kassa;
            kassa.ConnectDB(true);
            TProduct milk;
            milk.ShortName = milk.FullName = "Молоко";
            milk.Price = Currency::fromUnits(80);
            milk.SetProductType(ptNotAlcohol);
            milk.AddBarcode(Milk);
            kassa.SaveProduct(milk, false);
            TProduct bread;
            bread.ShortName = bread.FullName = "Хлеб";
            bread.Price = Currency::fromUnits(40);
            bread.SetProductType(ptNotAlcohol);
            bread.AddBarcode(Bread);
            kassa.SaveProduct(bread, false);
            TProduct cognac;
            cognac.ShortName = cognac.FullName = "Коньяк";
            cognac.Price = Currency::fromUnits(900);
            cognac.SetProductType(ptAlcohol);
            cognac.AddBarcode(Bottle);
            cognac.Cod = kassa.SaveProduct(cognac, false);
            kassa.SaveProductAlcCodes(cognac);
        });
    }

    // A scanner's code and Enter, to whichever window holds the keyboard.
    bool scan(const QString &code)
    {
        // "type" takes every argument after it as text: the Enter goes alone.
        x.xdotool({"type", "--delay", "20", code});
        return keys({"Return"});
    }

    // A window of the program other than these that took the keyboard.
    QString newKeyboardWindow(const QStringList &known)
    {
        QString id;
        xvfb::waitUntil([&] {
            id = keyboardWindow();
            return !id.isEmpty() && !known.contains(id) && shown(id);
        }, 20000);
        return known.contains(id) ? QString() : id;
    }
    bool shown(const QString &id)
    {
        return x.xdotool({"search", "--onlyvisible", "--class", "."}).split('\n').contains(id);
    }

    // Rows of the register's receipts with the barcode, read from its database.
    int rowsOf(const QString &barcode)
    {
        const QVariant n = scalar("select count(*) from CheckRows where Barcode = '" + barcode + "'");
        return n.isValid() ? n.toInt() : -1;
    }
    // How much of the product the receipts hold (a scan adds a row, or one to its row).
    double quantityOf(const QString &barcode)
    {
        const QVariant n = scalar("select coalesce(sum(Quantity), 0) from CheckRows where Barcode = '" + barcode + "'");
        return n.isValid() ? n.toDouble() : -1;
    }
    // The receipt a row of the barcode is in.
    int receiptOf(const QString &barcode)
    {
        const QVariant n = scalar("select max(CheckCod) from CheckRows where Barcode = '" + barcode + "'");
        return n.isValid() ? n.toInt() : -1;
    }
    // One value of the register's database (stock documents live there too);
    // invalid while the program holds the file.
    QVariant scalar(const QString &sql)
    {
        try {
            db::Connection conn(db::ConnectionDef::sqlite(home.dataPath() + "KassaDB.db"));
            db::Query q(conn, sql);
            return q.next() ? QVariant(q[0].toString()) : QVariant();
        } catch (const std::exception &) {
            return {};
        }
    }

    // SIGTERM with whatever is open: the program ends by itself with 0 (its
    // sanitizer report, if any, is read in TearDown).
    // times: more than once, the next signals while the first one's closing runs.
    void terminate(const std::string &what, int times = 1)
    {
        ASSERT_EQ(program.state(), QProcess::Running) << what << "\n" << log().toStdString();
        for (int i = 0; i < times; ++i)
            ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        const bool ended = program.waitForFinished(90000);
        output += program.readAll();
        if (!ended) {
            program.kill();
            program.waitForFinished(5000);
        }
        ASSERT_TRUE(ended) << "SIGTERM with " << what << " open did not end the program\n" << logFile().right(3000).toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << what << "\n" << log().toStdString();
        EXPECT_EQ(program.exitCode(), 0) << what << "\n" << log().toStdString();
    }
    // A click at a point of the window, then the pointer off every window.
    bool clickIn(const QString &window, QPoint at)
    {
        const bool ok = x.click(x.windowGeometry(window).topLeft() + at);
        pointerAway();
        return ok;
    }

    // The register menu, given the keyboard once (the only time a test names a window).
    QString startAtMenu()
    {
        if (!start())
            return {};
        const QString menu = window("МИРВАЛТ: Касса", startTimeOut());
        if (menu.isEmpty()) {
            ADD_FAILURE() << "no register menu; " << whyNotShown().toStdString();
            return {};
        }
        x.xdotool({"windowfocus", "--sync", menu});
        pointerAway();
        return menu;
    }

    QString log() { return output += program.readAll(), QString::fromUtf8(output); }

    kit::UTMStandIn utm{FSRARID};
    QByteArray output;
};

using xvfb::colourArea;

QString rect(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class XvfbKioskWide : public XvfbKiosk {
protected:
    XvfbKioskWide() : XvfbKiosk(WideScreen) {}
};

// The goods catalogue opened from the sale screen ("+") and closed by
// Escape with the pointer off every window: the sale screen has the
// keyboard again, so the next scan is a row.
TEST_F(XvfbKioskWide, AfterTheCatalogueClosesTheNextScanIsARow)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString menu = startAtMenu();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"1"}));
    const QString sale = window("POS");
    ASSERT_FALSE(sale.isEmpty()) << log().toStdString();
    EXPECT_FALSE(x.windowGeometry(sale).contains(Away)) << rect(x.windowGeometry(sale)).toStdString();
    shot("catalogue_01_sale");
    ASSERT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == sale; }, 10000))
        << "the sale screen did not take the keyboard";

    ASSERT_TRUE(keys({"plus"}));
    const QString catalogue = newKeyboardWindow({sale, menu});
    ASSERT_FALSE(catalogue.isEmpty()) << "the catalogue did not take the keyboard\n" << log().toStdString();
    shot("catalogue_02_open");
    ASSERT_TRUE(keys({"Escape"}));
    ASSERT_TRUE(xvfb::waitUntil([&] { return !shown(catalogue); }, 20000)) << "the catalogue stayed";
    EXPECT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == sale; }, 10000))
        << "the keyboard did not come back to the sale screen: " << keyboardWindow().toStdString();

    ASSERT_TRUE(scan(Milk));
    EXPECT_TRUE(xvfb::waitUntil([&] { return rowsOf(Milk) == 1; }, 20000)) << "rows: " << rowsOf(Milk);
    shot("catalogue_03_row");
}

// An unknown code opens the new-product form; its name and price typed
// and Enter save it, and a second code scanned at once, with no click, is
// taken as a row.
TEST_F(XvfbKiosk, TheNewProductFormSavedTheNextScanIsARow)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString menu = startAtMenu();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"1"}));
    const QString sale = window("POS");
    ASSERT_FALSE(sale.isEmpty()) << log().toStdString();
    ASSERT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == sale; }, 10000))
        << "the sale screen did not take the keyboard";
    const QImage before = shot("newproduct_01_sale");

    ASSERT_TRUE(scan(Unknown));
    const QImage form = shot("newproduct_02_form");
    EXPECT_NE(form, before) << "the code opened nothing";
    // F1 puts the keyboard in the name, Enter takes it back; then the price.
    ASSERT_TRUE(keys({"F1"}));
    x.xdotool({"type", "--delay", "20", "Pechenye"});
    // Left: "Не алкоголь" instead of the alcohol type the form starts with.
    ASSERT_TRUE(keys({"Return", "Left", "5", "9"}));
    shot("newproduct_03_filled");
    ASSERT_TRUE(keys({"Return"}));
    EXPECT_TRUE(xvfb::waitUntil([&] { return rowsOf(Unknown) == 1; }, 20000)) << "rows: " << rowsOf(Unknown);

    ASSERT_TRUE(scan(Milk));
    EXPECT_TRUE(xvfb::waitUntil([&] { return rowsOf(Milk) == 1; }, 20000)) << "rows: " << rowsOf(Milk);
    shot("newproduct_04_second_row");
}

// A marked bottle with a 150-character mark: the sale window stays inside
// the screen while the mark frame shows and after the mark is taken.
TEST_F(XvfbKiosk, ALongMarkKeepsTheSaleWindowInsideTheScreen)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString menu = startAtMenu();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"1"}));
    const QString sale = window("POS");
    ASSERT_FALSE(sale.isEmpty()) << log().toStdString();
    ASSERT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == sale; }, 10000));
    const QRect screen(QPoint(0, 0), Screen);

    ASSERT_TRUE(scan(Bottle));
    shot("mark_01_prompt");
    EXPECT_TRUE(screen.contains(x.windowGeometry(sale))) << rect(x.windowGeometry(sale)).toStdString();
    ASSERT_TRUE(scan(mark150()));
    shot("mark_02_scanned");
    EXPECT_TRUE(screen.contains(x.windowGeometry(sale))) << rect(x.windowGeometry(sale)).toStdString();
    EXPECT_TRUE(xvfb::waitUntil([&] { return rowsOf(Bottle) == 1; }, 20000)) << "rows: " << rowsOf(Bottle);
    shot("mark_03_row");
    EXPECT_TRUE(screen.contains(x.windowGeometry(sale))) << rect(x.windowGeometry(sale)).toStdString();
}

// The EGAIS window over the register menu, "Служебные", "Загрузить XML" of
// an empty file: the message "Файл пуст или не найден" is drawn over the
// EGAIS window the cashier sees (the pixel at its centre, under the
// message's panel, changes on the screen; drawn on the menu hidden beneath,
// nothing on the screen would), and Enter closes it; the EGAIS window stays.
TEST_F(XvfbKiosk, AMessageAfterTheFileDialogCoversTheEGAISWindowAndClosesWithEnter)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString empty = home.home() + "/empty.xml";
    {
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    freshSettings()->SetExpertMode(true);   // the service documents' tab shows
    const QString menu = startAtMenu();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"2"}));
    const QString egais = window(FSRARID, startTimeOut());
    ASSERT_FALSE(egais.isEmpty()) << log().toStdString();
    const QRect frame = x.windowGeometry(egais);
    ASSERT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == egais; }, 10000))
        << "the EGAIS window did not take the keyboard: " << x.windowTitle(keyboardWindow()).toStdString();

    ASSERT_TRUE(x.click(frame.topLeft() + QPoint(DocumentsX, DocumentsY)));
    shot("message_00_documents");
    ASSERT_TRUE(x.click(frame.topLeft() + QPoint(ServiceTabX, ServiceTabY)));
    pointerAway();
    const QPoint centre = frame.center() + QPoint(0, 40);
    const QRgb idle = shot("message_01_service_tab").pixel(centre);
    ASSERT_TRUE(x.click(frame.topLeft() + QPoint(LoadXmlX, LoadXmlY)));
    pointerAway();
    const QString dialog = newKeyboardWindow({egais, menu});
    ASSERT_FALSE(dialog.isEmpty()) << "no file dialog took the keyboard";
    shot("message_02_file_dialog");
    // Its name field has the keyboard: the file's path and Enter.
    x.xdotool({"type", "--delay", "20", empty});
    ASSERT_TRUE(keys({"Return"}));
    ASSERT_TRUE(xvfb::waitUntil([&] { return !shown(dialog); }, 20000)) << "the file dialog stayed";

    ASSERT_TRUE(xvfb::waitUntil([&] { return logFile().contains("Файл пуст или не найден"); }, 20000)) << logFile().toStdString();
    const QImage message = shot("message_03_message");
    EXPECT_NE(message.pixel(centre), idle) << "the message is not on the EGAIS window";
    EXPECT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == egais; }, 10000)) << keyboardWindow().toStdString();
    ASSERT_TRUE(keys({"Return"}));
    EXPECT_TRUE(xvfb::waitUntil([&] { return x.screen().pixel(centre) == idle; }, 10000)) << "Enter did not close the message";
    shot("message_04_closed");
    EXPECT_TRUE(shown(egais)) << "the EGAIS window closed";
}

// The EGAIS window's options ("Меню" → "Настройки") take the keyboard:
// Escape closes them and the EGAIS window stays, with the keyboard again.
TEST_F(XvfbKiosk, EscapeClosesTheEGAISOptionsAndTheEGAISWindowStays)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString menu = startAtMenu();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"2"}));
    const QString egais = window(FSRARID, startTimeOut());
    ASSERT_FALSE(egais.isEmpty()) << log().toStdString();
    const QRect frame = x.windowGeometry(egais);
    shot("options_00_egais");
    ASSERT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == egais; }, 10000))
        << "the EGAIS window did not take the keyboard: " << x.windowTitle(keyboardWindow()).toStdString() << " "
        << keyboardWindow().toStdString() << " egais " << egais.toStdString() << " menu " << menu.toStdString();

    ASSERT_TRUE(x.click(frame.topLeft() + QPoint(MenuX, MenuY)));
    shot("options_01_side_menu");
    ASSERT_TRUE(x.click(frame.topLeft() + QPoint(SideX, OptionsY)));
    pointerAway();
    const QString options = newKeyboardWindow({egais, menu});
    ASSERT_FALSE(options.isEmpty()) << "the options window did not take the keyboard";
    EXPECT_EQ(x.windowTitle(options), "Настройки");
    shot("options_02_open");
    ASSERT_TRUE(keys({"Escape"}));
    EXPECT_TRUE(xvfb::waitUntil([&] { return !shown(options); }, 20000)) << "the options window stayed";
    shot("options_03_closed");
    EXPECT_EQ(program.state(), QProcess::Running) << log().toStdString();
    EXPECT_TRUE(shown(egais)) << "the EGAIS window closed\n" << log().toStdString();
    EXPECT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == egais; }, 10000))
        << "the keyboard did not come back to the EGAIS window";
}

// ---- SIGTERM with each kind of window open

namespace {

// Where the controls the passes below touch lie in their windows, as a fresh
// installation opens them at 1024x768.
// The stock screens: the inventories' "Новая" and "Новый товар" on the rows
// page's bar; the documents' "Новый документ", a document's "№ накладной"
// and comment fields.
const QPoint NewInvent(45, 556), NewProductOnRows(700, 556);
const QPoint NewStockDoc(90, 712), WaybillNumber(300, 432), DocumentNotes(500, 515);
// The EDI screen's "Меню" and its side menu's "Настройки"; the declaration's
// shipper "Выбрать".
const QPoint EdiMenu(948, 31), EdiOptions(130, 370), DeclarationShipper(590, 288);
// The goods catalogue's "Добавить" and its card's "Не алкоголь".
const QPoint NewCard(199, 740), NotAlcohol(302, 259);

} // namespace

class XvfbKioskSignal : public XvfbKiosk {
protected:
    void SetUp() override
    {
        XvfbKiosk::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        {
            TOptions options(home.dataPath() + "EgaisOptions.db", EncryptedFile::keyFromText(kit::testKeyHex()));
            options.SetUseMarkir(true);
            options.SetCryptoKeyType(-1);   // no signing key: the EDI screen asks for no registration
            options.UpdateFile();
        }
        // The EDI operator at a port nothing listens on.
        QFile deployment(home.dataPath() + "deployment.ini");
        ASSERT_TRUE(deployment.open(QIODevice::WriteOnly));
        deployment.write(QStringLiteral("[EDI]\nPlatformaURL=http://127.0.0.1:%1/\n").arg(kit::freePort()).toUtf8());
        deployment.close();
        qputenv("MIRVALT_DEPLOYMENT", deployment.fileName().toLocal8Bit());
    }
    void TearDown() override
    {
        XvfbKiosk::TearDown();
        qunsetenv("MIRVALT_DEPLOYMENT");
    }

    // The sale screen from the register menu, holding the keyboard.
    QString openSale()
    {
        if (!keys({"1"}))
            return {};
        const QString sale = window("POS");
        if (sale.isEmpty() || !xvfb::waitUntil([&] { return keyboardWindow() == sale; }, 10000))
            return {};
        return sale;
    }
    // The back office from the register menu, holding the keyboard.
    QString openBackOffice(const QString &menu)
    {
        if (!keys({"6"}))
            return {};
        return newKeyboardWindow({menu});
    }
};

// The new-product form over the sale screen (the wizard of "Новый товар
// (F1)", the card of an unknown code): SIGTERM ends the program with 0 and
// no sanitizer report, and the open receipt is back at the next start.
class XvfbKioskSignalSale : public XvfbKioskSignal, public ::testing::WithParamInterface<bool> {
protected:
    // Opens the form over the sale screen; false when it did not open.
    bool openForm(const QString &sale)
    {
        if (GetParam())
            return keys({"F1"}) && !newKeyboardWindow({sale}).isEmpty();
        const QImage before = shot("signal_sale_before_card");
        return scan(Unknown) && shot("signal_sale_card") != before;
    }
};

TEST_P(XvfbKioskSignalSale, TheNewProductFormOverTheSaleScreen)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const std::string form = GetParam() ? "the new-product wizard" : "the card of an unknown code";
    ASSERT_FALSE(startAtMenu().isEmpty()) << log().toStdString();
    const QString sale = openSale();
    ASSERT_FALSE(sale.isEmpty()) << log().toStdString();
    ASSERT_TRUE(scan(Milk));
    ASSERT_TRUE(xvfb::waitUntil([&] { return quantityOf(Milk) == 1; }, 20000)) << quantityOf(Milk);
    const int receipt = receiptOf(Milk);
    ASSERT_TRUE(openForm(sale)) << form << " did not open\n" << log().toStdString();
    shot("signal_sale_01_form");
    terminate(form);
    if (HasFatalFailure())
        return;

    // The next start: the same receipt takes the next scan.
    ASSERT_FALSE(startAtMenu().isEmpty()) << log().toStdString();
    ASSERT_FALSE(openSale().isEmpty()) << log().toStdString();
    ASSERT_TRUE(scan(Bread));
    ASSERT_TRUE(xvfb::waitUntil([&] { return quantityOf(Bread) == 1; }, 20000)) << quantityOf(Bread);
    EXPECT_EQ(receiptOf(Bread), receipt) << "the open receipt did not come back";
    shot("signal_sale_02_again");
    terminate("the sale screen");
}

INSTANTIATE_TEST_SUITE_P(Forms, XvfbKioskSignalSale, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Wizard" : "UnknownCode"; });

// The shop inventory with its new-product wizard open over the rows page.
TEST_F(XvfbKioskSignal, TheInventoryWithItsWizard)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString menu = startAtMenu();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    const QString office = openBackOffice(menu);
    ASSERT_FALSE(office.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"3"}));
    const QString inventory = newKeyboardWindow({menu, office});
    ASSERT_FALSE(inventory.isEmpty()) << log().toStdString();
    shot("signal_inventory_01_list");
    ASSERT_TRUE(clickIn(inventory, NewInvent));
    ASSERT_TRUE(xvfb::waitUntil([&] { return scalar("select count(*) from KassaInvent").toInt() == 1; }, 20000));
    shot("signal_inventory_02_rows");
    ASSERT_TRUE(clickIn(inventory, NewProductOnRows));
    const QString wizard = newKeyboardWindow({menu, office, inventory});
    ASSERT_FALSE(wizard.isEmpty()) << "the wizard did not open\n" << log().toStdString();
    shot("signal_inventory_03_wizard");
    terminate("the inventory's wizard");
}

// A stock document with its waybill's number and a comment typed: SIGTERM
// ends the program with 0, and the header is stored for the next start.
TEST_F(XvfbKioskSignal, AStockDocumentKeepsItsTypedHeader)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString menu = startAtMenu();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    const QString office = openBackOffice(menu);
    ASSERT_FALSE(office.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"1"}));
    const QString documents = newKeyboardWindow({menu, office});
    ASSERT_FALSE(documents.isEmpty()) << log().toStdString();
    shot("signal_document_01_list");
    ASSERT_TRUE(clickIn(documents, NewStockDoc));
    ASSERT_TRUE(xvfb::waitUntil([&] { return scalar("select count(*) from RestDocs").toInt() == 1; }, 20000));
    shot("signal_document_02_header");
    ASSERT_TRUE(clickIn(documents, WaybillNumber));
    x.xdotool({"type", "--delay", "20", "N777"});
    ASSERT_TRUE(clickIn(documents, DocumentNotes));
    x.xdotool({"type", "--delay", "20", "Privezli utrom"});
    shot("signal_document_03_typed");
    terminate("a stock document");
    if (HasFatalFailure())
        return;
    EXPECT_EQ(scalar("select TTNNumber from RestDocs").toString(), "N777");
    EXPECT_EQ(scalar("select Notes from RestDocs").toString(), "Privezli utrom");
}

// A new goods card in the back office's catalogue, a name typed and no
// barcode: SIGTERM (and a second one while the windows close) asks nothing,
// ends the program with 0 and no sanitizer report, and the card is stored.
// Before, the save asked about the missing barcode and waited; the second
// signal then freed the settings under the running service thread.
class XvfbKioskSignalCard : public XvfbKioskSignal, public ::testing::WithParamInterface<int> {};

TEST_P(XvfbKioskSignalCard, ANewGoodsCardIsStored)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString menu = startAtMenu();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    const QString office = openBackOffice(menu);
    ASSERT_FALSE(office.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"4"}));
    const QString catalogue = newKeyboardWindow({menu, office});
    ASSERT_FALSE(catalogue.isEmpty()) << log().toStdString();
    shot("signal_card_01_list");
    ASSERT_TRUE(clickIn(catalogue, NewCard));
    ASSERT_TRUE(clickIn(catalogue, NotAlcohol));
    // The name holds the keyboard; typed by hand.
    x.xdotool({"type", "--delay", "200", "Kvas"});
    shot("signal_card_02_typed");
    terminate("a new goods card", GetParam());
    if (HasFatalFailure())
        return;
    EXPECT_EQ(scalar("select count(*) from Products where ShortName = 'Kvas'").toString(), "1") << logFile().right(3000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, XvfbKioskSignalCard, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int> &info) { return info.param == 1 ? "One" : "Two"; });

// The EDI options over the EDI screen, opened from the marking menu.
TEST_F(XvfbKioskSignal, TheEDIOptions)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString menu = startAtMenu();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"4"}));
    const QString marking = window("Маркировка товаров");
    ASSERT_FALSE(marking.isEmpty()) << log().toStdString();
    ASSERT_TRUE(xvfb::waitUntil([&] { return keyboardWindow() == marking; }, 10000));
    ASSERT_TRUE(keys({"2"}));
    const QString edi = window("Электронный документооборот");
    ASSERT_FALSE(edi.isEmpty()) << log().toStdString();
    // The operator cannot be reached: its message (its confirming button's
    // green) comes over the screen and Enter closes it.
    const QRect frame = x.windowGeometry(edi);
    const QRgb confirming = qRgb(0x1a, 0x7f, 0x1a);
    ASSERT_TRUE(xvfb::waitUntil([&] { return !colourArea(x.screen(), frame, confirming).isEmpty(); }, 30000));
    shot("signal_edi_01_main");
    ASSERT_TRUE(keys({"Return"}));
    ASSERT_TRUE(xvfb::waitUntil([&] { return colourArea(x.screen(), frame, confirming).isEmpty(); }, 10000));
    ASSERT_TRUE(clickIn(edi, EdiMenu));
    shot("signal_edi_02_side_menu");
    ASSERT_TRUE(clickIn(edi, EdiOptions));
    ASSERT_FALSE(window("Настройки ЭДО").isEmpty()) << log().toStdString();
    shot("signal_edi_03_options");
    terminate("the EDI options");
}

// The declaration's shipper picker (the EGAIS reference book) over the
// declaration screen of the back office.
TEST_F(XvfbKioskSignal, TheDeclarationsPicker)
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    const QString menu = startAtMenu();
    ASSERT_FALSE(menu.isEmpty()) << log().toStdString();
    const QString office = openBackOffice(menu);
    ASSERT_FALSE(office.isEmpty()) << log().toStdString();
    ASSERT_TRUE(keys({"2"}));
    shot("signal_declaration_00_notice");
    ASSERT_TRUE(keys({"Return"}));   // the notice that the section is a test one
    const QString declaration = window("Декларирование");
    ASSERT_FALSE(declaration.isEmpty()) << log().toStdString();
    shot("signal_declaration_01_screen");
    ASSERT_TRUE(clickIn(declaration, DeclarationShipper));
    ASSERT_FALSE(newKeyboardWindow({menu, office, declaration}).isEmpty()) << "no picker\n" << log().toStdString();
    shot("signal_declaration_02_picker");
    terminate("the declaration's picker");
}
