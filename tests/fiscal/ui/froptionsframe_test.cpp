/*
 * Checks the settings page of a fiscal register: which rows it shows for a register type, how a
 * change of type alters other fields, and what reaches the options store. A test usually writes a
 * TFRParams record through frameFor(), which loads it into a new frame, then works the controls,
 * calls SaveOptions() and reads the record back with stored(). Dialogs raised by the frame are
 * answered by the scripted interaction, whose expectations are set before the click that raises
 * them. The settings scope, the frame and the store share one record per register number.
 */
#include "core/settings/options.h"
#include "fiscal/ui/froptionsframe.h"
#include "fiscal/ui/settingsrows.h"
#include "kit/freeport.h"
#include "kit/printers.h"
#include "kit/scriptedinteraction.h"
#include "kit/settingsscope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using kit::ScriptedInteraction;

class FROptionsFrameTest : public ::testing::Test {
protected:
    kit::SettingsScope settings;
    ScriptedInteraction ui;

    // The record is saved first and FRNumber is set before LoadOptions(), since the number selects
    // the record to load. The caller owns the frame, and several frames may exist at once, for
    // instance for registers 1 and 2.
    std::unique_ptr<TFROptionsFrame> frameFor(const TFRParams &p, int number = 1)
    {
        Options->SaveFrParams(number, p);
        auto f = std::make_unique<TFROptionsFrame>();
        f->FRNumber = number;
        f->LoadOptions();
        return f;
    }
    // Relies on the combo box having the same order as OfferedTypes(). The type must be in that
    // list: for a missing one std::find returns end(), which gives an index one past the last
    // entry.
    static void choose(TFROptionsFrame &f, TFRTypes type)
    {
        const auto &types = TFROptionsFrame::OfferedTypes();
        f.FRTypeComboBox->setCurrentIndex(int(std::find(types.begin(), types.end(), type) - types.begin()));
    }
    // Reads the record from Options again instead of looking at the frame, so a check sees what
    // SaveOptions() really wrote.
    static TFRParams stored(int number = 1)
    {
        TFRParams p;
        Options->LoadFrParams(number, p);
        return p;
    }
};

// The order matters as well as the names, because choose() turns a position in the type list into
// a combo box index.
TEST_F(FROptionsFrameTest, OffersTheBuiltTypesInOrderWithTheirNames)
{
    TFROptionsFrame f;
    const std::vector<TFRTypes> expected = {frATOL, frMerquryAutonome, frAtolWeb, frUZ, frPrinter, frVirtual};
    ASSERT_EQ(f.FRTypeComboBox->count(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(f.FRTypeComboBox->itemText(int(i)), FrTypeNames(expected[i]));
}

// One row of the visibility table: the first five settings go into the stored record, and the
// listed rows must be the complete set shown for it.
struct VisibilityCase {
    const char *name;
    TFRTypes type;
    TFRConnectType connect;
    bool fromDriver, nonFiscal;
    int ffd;
    QStringList shown;   // of the controls in Controls() below
};

// Gives each checked control a short key, which the table uses and a failed comparison prints. The
// four tax groups and the payment methods are represented by their first edit. A control without
// an entry here is not checked, so a new row on the page needs a new key.
QList<QPair<QString, QWidget *>> Controls(TFROptionsFrame &f)
{
    return {{"version", f.DriverVersionComboBox}, {"fromDriver", f.FRParamsFromDriverSwitch},
            {"deviceNumber", f.FRDriverDeviceNumberComboEdit}, {"connect", f.FRConnectTypeComboBox},
            {"com", f.FRComPortComboEdit}, {"speed", f.FRComSpeedComboBox}, {"remote", f.UseRemoteServerSwitch},
            {"address", f.HTTPEdit}, {"timeout", f.TimeOutEdit}, {"nonFiscal", f.NonFiscalSwitch},
            {"ffd", f.FFDComboBox}, {"newMarking", f.NewMarkingMethodSwitch}, {"ribbon", f.RibbonWidthComboEdit},
            {"discount", f.PrintDiscountInfoSwitch}, {"sno", f.SNOComboBox}, {"snoMarked", f.SNOForMarkedComboBox},
            {"sendOFD", f.SendOFDSwitch}, {"zReports", f.NalogReportCheckBox}, {"adminPass", f.FRAdminPassEdit},
            {"kassir", f.KassirNameEdit}, {"inn", f.INNEdit}, {"nds", f.NDSEdit[0]}, {"pay", f.PayMethodEdit[0]},
            {"credit", f.CreditEdit}, {"printer", f.PrinterNameEdit}, {"font", f.FontSizeEdit},
            {"qr", f.QRSizeEdit}, {"header", f.CheckHeaderMemo}, {"footer", f.CheckFooterMemo},
            {"checkType", f.VirtualCheckTypeComboBox}};
}

// Groups of rows that appear together. For frATOL and frMerquryAutonome the non-fiscal flag swaps
// Fiscal for Receipt while Device stays.
const QStringList Fiscal = {"ffd", "kassir", "inn", "nds", "pay", "credit", "sno", "snoMarked"};
const QStringList Device = {"nonFiscal", "adminPass", "ribbon", "discount"};
const QStringList Receipt = {"header", "footer", "checkType"};

class FRVisibilityTest : public FROptionsFrameTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(FRVisibilityTest, ShowsExactlyWhatTheTypeUses)
{
    const VisibilityCase &c = GetParam();
    TFRParams p;
    p.FRType = c.type;
    p.FRConnectType = c.connect;
    p.FRParamsFromDriver = c.fromDriver;
    p.NonFiscal = c.nonFiscal;
    p.FFDFormat = c.ffd;
    auto f = frameFor(p);
    QStringList shown;
    for (const auto &[name, control] : Controls(*f))
        if (RowShown(control))
            shown << name;
    // Both lists are sorted because the table and Controls() name the rows in different orders.
    // Comparing whole lists catches a row that should be hidden as well as one that is missing.
    QStringList expected = c.shown;
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
}

// Neighbouring cases differ in the setting that decides a row. FFD index 1 adds newMarking for
// frATOL, but index 2 does not for frAtolWeb. With frAtolWeb, taking the parameters from the
// driver replaces com and speed with deviceNumber. The frUZ, frPrinter and frVirtual cases carry
// flags that must have no effect: frUZ is non-fiscal yet shows no receipt texts. The keys remote
// and sendOFD are in no expected list, so those rows must stay hidden throughout. The case name
// becomes part of the test name, so it may hold only letters and digits and must be unique.
INSTANTIATE_TEST_SUITE_P(
    EveryOfferedType, FRVisibilityTest,
    ::testing::Values(
        VisibilityCase{"AtolFiscal", frATOL, ctCOM, false, false, 0, Device + Fiscal + QStringList{"version", "zReports"}},
        VisibilityCase{"AtolFfd105", frATOL, ctUSB, false, false, 1,
                       Device + Fiscal + QStringList{"version", "zReports", "newMarking"}},
        VisibilityCase{"AtolNonFiscal", frATOL, ctCOM, false, true, 0, Device + Receipt + QStringList{"version"}},
        VisibilityCase{"MerkuryCom", frMerquryAutonome, ctCOM, false, false, 0,
                       Device + Fiscal + QStringList{"version", "connect", "com", "speed", "address", "timeout"}},
        VisibilityCase{"MerkuryEthernetNonFiscal", frMerquryAutonome, ctEthernet, true, true, 0,
                       Device + Receipt + QStringList{"version", "connect", "address", "timeout"}},
        VisibilityCase{"AtolWebCom", frAtolWeb, ctCOM, false, false, 2,
                       Device + Fiscal + QStringList{"fromDriver", "com", "speed", "address", "timeout"}},
        VisibilityCase{"AtolWebFromDriver", frAtolWeb, ctCOM, true, false, 2,
                       Device + Fiscal + QStringList{"fromDriver", "deviceNumber", "address", "timeout"}},
        VisibilityCase{"JsonRpcModule", frUZ, ctCOM, false, true, 0, {"address", "timeout"}},
        VisibilityCase{"Printer", frPrinter, ctCOM, false, false, 0,
                       Receipt + QStringList{"printer", "font", "qr", "ribbon", "discount"}},
        VisibilityCase{"Virtual", frVirtual, ctEthernet, true, false, 0, Receipt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FROptionsFrameTest, NonFiscalSwitchTradesTheFiscalItemsForTheReceiptTexts)
{
    auto f = frameFor(TFRParams{});
    f->NonFiscalSwitch->click();
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QWidget *w : {(QWidget *)f->FFDComboBox, (QWidget *)f->KassirNameEdit, (QWidget *)f->NDSEdit[0],
                       (QWidget *)f->PayMethodEdit[0]})
        EXPECT_FALSE(RowShown(w)) << w->objectName().toStdString();
    for (QWidget *w : {(QWidget *)f->CheckHeaderMemo, (QWidget *)f->CheckFooterMemo, (QWidget *)f->VirtualCheckTypeComboBox})
        EXPECT_TRUE(RowShown(w)) << w->objectName().toStdString();
}

TEST_F(FROptionsFrameTest, LeavingANetworkTypeForTheVirtualOneHidesTheAddress)
{
    TFRParams p;
    p.FRType = frUZ;
    auto f = frameFor(p);
    // Proves that the row was visible at first, so the checks after the change of type cannot pass
    // on a row that was never shown.
    ASSERT_TRUE(RowShown(f->HTTPEdit));
    choose(*f, frVirtual);
    EXPECT_FALSE(RowShown(f->HTTPEdit));
    EXPECT_FALSE(RowShown(f->TimeOutEdit));
}

TEST_F(FROptionsFrameTest, AtolKeepsOneBuiltInDriverAndStoresVersionZero)
{
    TFRParams p;
    p.FRType = frMerquryAutonome;
    p.FRDriverVersion = 1;
    auto f = frameFor(p);
    ASSERT_EQ(f->DriverVersionComboBox->count(), 2);
    EXPECT_EQ(f->DriverVersionComboBox->currentIndex(), 1);
    // The version list shrinks from two entries to one, so the loaded index 1 no longer exists.
    // Saving must therefore store 0 and not the old 1.
    choose(*f, frATOL);
    ASSERT_EQ(f->DriverVersionComboBox->count(), 1);
    EXPECT_EQ(f->DriverVersionComboBox->itemText(0), "10 (встроенный драйвер)");
    EXPECT_TRUE(f->FRParamsFromDriverSwitch->isChecked());
    f->SaveOptions();
    EXPECT_EQ(stored().FRDriverVersion, 0);
    EXPECT_EQ(stored().FRType, frATOL);
    EXPECT_TRUE(stored().FRParamsFromDriver);
}

TEST_F(FROptionsFrameTest, MerkuryFillsItsTaxGroupsButStoredOnesWinOnLoad)
{
    // This frame starts with another type, so choosing frMerquryAutonome is a real change and
    // fills in 5, 2, 1, 6.
    auto f = frameFor(TFRParams{});
    choose(*f, frMerquryAutonome);
    QStringList groups;
    for (QLineEdit *e : f->NDSEdit)
        groups << e->text();
    EXPECT_EQ(groups, (QStringList{"5", "2", "1", "6"}));
    ASSERT_EQ(f->DriverVersionComboBox->count(), 2);

    TFRParams p;
    p.FRType = frMerquryAutonome;
    p.FRNalog = {7, 8, 9, 10};
    // Here the type comes from the stored record. Loading sets the type too, but the groups 7 to
    // 10 must not be overwritten by the defaults 5, 2, 1, 6. Register 2 keeps this record apart
    // from the first one.
    auto g = frameFor(p, 2);
    groups.clear();
    for (QLineEdit *e : g->NDSEdit)
        groups << e->text();
    EXPECT_EQ(groups, (QStringList{"7", "8", "9", "10"}));
}

TEST_F(FROptionsFrameTest, StoredTaxGroupsSurviveEveryChangeButTheTypes)
{
    // Each change gets a new frame with the same stored groups, so one change cannot hide the
    // effect of another. The FFD entry flips between indexes 0 and 1, and the non-fiscal switch is
    // toggled twice to go there and back.
    const std::vector<std::pair<const char *, std::function<void(TFROptionsFrame &)>>> changes = {
        {"ffd", [](TFROptionsFrame &f) { f.FFDComboBox->setCurrentIndex(1 - f.FFDComboBox->currentIndex()); }},
        {"connection", [](TFROptionsFrame &f) { f.FRConnectTypeComboBox->setCurrentIndex(ctEthernet); }},
        {"non-fiscal", [](TFROptionsFrame &f) { f.NonFiscalSwitch->toggle(); f.NonFiscalSwitch->toggle(); }},
        {"driver switch", [](TFROptionsFrame &f) { f.FRParamsFromDriverSwitch->toggle(); }},
    };
    for (const auto &[name, change] : changes) {
        SCOPED_TRACE(name);
        TFRParams p;
        p.FRType = frATOL;
        p.FRNalog = {5, 6, 7, 8};
        auto f = frameFor(p);
        change(*f);
        f->SaveOptions();
        EXPECT_EQ(stored().FRNalog, (std::array<int, 4>{5, 6, 7, 8}));
    }
    // Groups typed by hand stay when the type changes as well.
    auto f = frameFor(TFRParams{});
    const QString second = f->NDSEdit[1]->text();
    f->NDSEdit[0]->clear();
    // The digit is sent as key presses, as a user would type it; setText() would not emit
    // textEdited. One typed group protects the whole set: the second edit must also keep its text,
    // although nobody touched it.
    QTest::keyClicks(f->NDSEdit[0], "9");
    choose(*f, frMerquryAutonome);
    EXPECT_EQ(f->NDSEdit[0]->text(), "9");
    EXPECT_EQ(f->NDSEdit[1]->text(), second);
}

TEST_F(FROptionsFrameTest, AnEmptyAddressGetsTheTypeDefaultAFilledOneStays)
{
    auto f = frameFor(TFRParams{});
    // The address is cleared first because the default is filled in only for an empty field. The
    // second half sets its own address and shows that another change of type leaves it alone.
    f->HTTPEdit->clear();
    choose(*f, frUZ);
    EXPECT_EQ(f->HTTPEdit->text(), "http://127.0.0.1:3448/rpc/api");
    f->HTTPEdit->setText("http://10.0.0.5:1/x");
    choose(*f, frAtolWeb);
    EXPECT_EQ(f->HTTPEdit->text(), "http://10.0.0.5:1/x");
}

TEST_F(FROptionsFrameTest, TaxSystemIndexIsCodePlusOne)
{
    TFRParams p;
    // The combo box has an entry in front of the codes, so code -1 is index 0 and index 3 is saved
    // as code 2.
    p.SNO = -1;
    auto f = frameFor(p);
    EXPECT_EQ(f->SNOComboBox->currentIndex(), 0);
    f->SNOComboBox->setCurrentIndex(3);
    f->SaveOptions();
    EXPECT_EQ(stored().SNO, 2);
}

TEST_F(FROptionsFrameTest, PortSpeedIsLoadedAndStoredAsTheBaudNumber)
{
    TFRParams p;
    p.FRType = frMerquryAutonome;
    p.FRComSpeed = br256000;
    auto f = frameFor(p);
    // The store holds the speed as decimal text, and the combo box shows the same text. For
    // br256000 that text is expected to be 128000, so do not derive it from the enumerator's name.
    EXPECT_EQ(Options->ReadString("KASSA", "FRComSpeed", ""), "128000");
    EXPECT_EQ(f->FRComSpeedComboBox->currentText(), "128000");
    f->FRComSpeedComboBox->setCurrentText("57600");
    f->SaveOptions();
    EXPECT_EQ(stored().FRComSpeed, br57600);
    EXPECT_EQ(Options->ReadString("KASSA", "FRComSpeed", ""), "57600");
}

TEST_F(FROptionsFrameTest, ABadPortNumberStoresNothingAndNamesTheField)
{
    TFRParams p;
    p.FRType = frMerquryAutonome;
    p.KassirName = "Иванов";
    auto f = frameFor(p);
    f->KassirNameEdit->setText("Петров");
    // The port field takes a bare number: COM3 is refused, while 3 is accepted further down.
    f->FRComPortComboEdit->setCurrentText("COM3");
    try {
        f->SaveOptions();
        FAIL() << "no error";
    } catch (const TBadSettingValue &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Неверное значение: Номер COM-порта ФР");
        EXPECT_EQ(e.Control, f->FRComPortComboEdit);
    }
    // The cashier name was changed along with the bad port. Finding the old name shows that values
    // are checked before the first write, so a refused save leaves the record whole.
    EXPECT_EQ(stored().KassirName, "Иванов");
    // Other number fields take the number their text begins with.
    f->FRComPortComboEdit->setCurrentText("3");
    // Leading spaces are skipped and the text after the digits is ignored, so this gives 1500. The
    // font size text below begins with no digit and gives 0.
    f->TimeOutEdit->setText("  1500 мс");
    f->FontSizeEdit->setText("крупный");
    f->SaveOptions();
    EXPECT_EQ(stored().TimeOut, 1500);
    EXPECT_EQ(stored().FontSize, 0);
    EXPECT_EQ(stored().FRComPort, 3);
}

TEST_F(FROptionsFrameTest, ConnectionTestOnRegisterTwoSwitchesBothRegistersOnFirst)
{
    for (TFRTypes type : {frVirtual, frPrinter}) {
        TFRParams p;
        p.FRType = type;
        auto f = frameFor(p, 2);
        // Both flags are cleared in each round, so a true value afterwards comes from this click
        // and not from the round before.
        Options->SetUseFR(false);
        Options->SetUseFR2(false);
        ui.Expect(ScriptedInteraction::message("Успешная проверка соединения"));
        f->ConnectFRButton->click();
        EXPECT_TRUE(Options->UseFR()) << type;
        EXPECT_TRUE(Options->UseFR2()) << type;
        ASSERT_FALSE(ui.AskedSoFar().isEmpty());
        // The interaction object lives through both rounds and keeps earlier messages, hence the
        // look at the last one.
        EXPECT_EQ(ui.AskedSoFar().back().text, "Успешная проверка соединения") << type;
    }
}

TEST_F(FROptionsFrameTest, AFailedConnectionTestShowsTheDriversError)
{
    TFRParams p;
    p.FRType = frAtolWeb;
    p.ServerAdres = QStringLiteral("http://127.0.0.1:%1").arg(kit::freePort());   // nothing listens there
    auto f = frameFor(p);
    // No text is given here, so the message is checked below, by its beginning only, as the rest
    // depends on the network error.
    ui.Expect(ScriptedInteraction::message());
    f->ConnectFRButton->click();
    ASSERT_EQ(ui.AskedSoFar().size(), 1);
    EXPECT_TRUE(ui.AskedSoFar()[0].text.startsWith("Ошибка подключения к ФР: Не удалось подключиться к серверу")) << ui.AskedSoFar()[0].text.toStdString();
}

TEST_F(FROptionsFrameTest, PrinterIsPickedFromTheSystemList)
{
    const auto old = TFROptionsFrame::SystemPrinterNames;
    // SystemPrinterNames is static and outlives the frame, so it has to be put back for later
    // tests. Keep ASSERT macros out of the lines up to the restore: they return from the test and
    // would leave the replacement in place.
    TFROptionsFrame::SystemPrinterNames = [] { return QStringList{"Kitchen", "PDF"}; };
    TFRParams p;
    p.FRType = frPrinter;
    auto f = frameFor(p);
    ui.Expect(ScriptedInteraction::choose("Выберите принтер", "PDF"));
    f->SelectPrinterButton->click();
    TFROptionsFrame::SystemPrinterNames = old;
    EXPECT_EQ(f->PrinterNameEdit->text(), "PDF");
    EXPECT_EQ(ui.AskedSoFar()[0].offered, (QStringList{"Kitchen", "PDF"}));
}

TEST_F(FROptionsFrameTest, PasswordsAreMasked)
{
    // No options are loaded here, so the masking must already be set by the constructor.
    TFROptionsFrame f;
    EXPECT_EQ(f.FRAdminPassEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.FRKassir1PassEdit->echoMode(), QLineEdit::Password);
}

} // namespace
