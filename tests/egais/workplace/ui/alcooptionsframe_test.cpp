/*
 * Checks the alcohol options page against the stored settings, and the minimal price report that
 * one of its buttons prints. Two tables tie the page's controls to a section, key and default, and
 * one test takes them through load, edit, save and a second load. Another test covers what the
 * tables can't express: product type flags, a day count that isn't a number, rows hidden by other
 * switches and the reset of the price update date. The report test stores prices, clicks the
 * button and reads the text back from a PDF exported in place of the preview.
 */
#include "catalog/cloudrecords.h"
#include "report/reporttestsupport.h"
#include "core/settings/options.h"
#include "egais/exchange/registerfixture.h"
#include "egais/workplace/ui/alcooptionsframe.h"
#include "kit/printers.h"
#include "kit/scriptedinteraction.h"
#include "kit/settingsscope.h"

#include <QCheckBox>
#include <QPushButton>
#include <QLineEdit>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

// One row of the switch table. The control is a pointer to a member of the frame, so the same
// table serves any frame through frame.*control, the second page of the round trip included.
struct Switch {
    QCheckBox *TAlcoOptionsFrame::*control;
    const char *section, *key;
    // The state the page must show with nothing stored. The test saves the opposite, so a wrong
    // default or a wrong key fails on the row concerned.
    bool def;
};

// Every switch of the page: its key and default.
const Switch Switches[] = {
    {&TAlcoOptionsFrame::SendEGAISSwitch, "KASSA", "SendEGAIS", true},
    {&TAlcoOptionsFrame::EGAISChequeNewFormatSwitch, "EGAIS", "EGAISChequeNewFormat", false},
    {&TAlcoOptionsFrame::SendEGAISMarkInOFDSwitch, "EGAIS", "SendEGAISMarkInOFD", false},
    {&TAlcoOptionsFrame::PrintAlcoSlipSwitch, "KASSA", "PrintAlcoSlip", true},
    {&TAlcoOptionsFrame::AutoAcceptEGAISTTNSwitch, "EGAIS", "AutoEGAISTTNAccept", false},
    {&TAlcoOptionsFrame::AutoEGAISTTNCancelSwitch, "EGAIS", "AutoEGAISTTNCancel", false},
    {&TAlcoOptionsFrame::CheckTTNStatusSwitch, "EGAIS", "CheckEGAISTTNStatus", true},
    {&TAlcoOptionsFrame::RestrictSalesWhenUnconfirmedTTNSwitch, "EGAIS", "RestrictSalesWhenUnconfirmedTTN", false},
    {&TAlcoOptionsFrame::CheckAgeOnSaleSwitch, "KASSA", "CheckAgeOnSale", false},
    {&TAlcoOptionsFrame::ValidateMarkSwitch, "KASSA", "ValidateMark", true},
    {&TAlcoOptionsFrame::CheckAlcoMRCSwitch, "KASSA", "CheckAlcoMRC", true},
    {&TAlcoOptionsFrame::CheckAlcoMRCSParanoicSwitch, "KASSA", "CheckAlcoMRCParanoic", true},
    {&TAlcoOptionsFrame::RestsControlSwitch, "EGAIS", "RestsControl", false},
    {&TAlcoOptionsFrame::RestrictSalesUnconfirmedMarksSwitch, "EGAIS", "RestrictSalesUnconfirmedMarks", true},
    {&TAlcoOptionsFrame::RestrictSalesMarksOnShopSwitch, "KASSA", "RestrictSalesMarksOnShop", false},
    {&TAlcoOptionsFrame::CheckMarkOnSaleSwitch, "KASSA", "CheckMarkOnSale", false},
    {&TAlcoOptionsFrame::AutoTransferToShopSwitch, "MAIN", "AutoTransferToShop", true},
    {&TAlcoOptionsFrame::AutoActChargeOnShopSwitch, "MAIN", "AutoChargeOnToShop", false},
    {&TAlcoOptionsFrame::SendBeerSwitch, "KASSA", "SendBeerInEGAIS", true},
    {&TAlcoOptionsFrame::AutoOpenBottleWeightSwitch, "KASSA", "AutoOpenBottleWeight", true},
    {&TAlcoOptionsFrame::UseOpenBottleSwitch, "KASSA", "UseOpenBottle", false},
    {&TAlcoOptionsFrame::OpenBottleWithAMSwitch, "KASSA", "OpenBottleWithAM", false},
    {&TAlcoOptionsFrame::OpenBottleNeedAMForPieceAlcSwitch, "KASSA", "OpenBottleNeedAMForPieceAlc", false},
    {&TAlcoOptionsFrame::AutoSendBeerSwitch, "EGAIS", "AutoSendBeerInEGAIS", true},
    {&TAlcoOptionsFrame::UseEGAISBackgroundExchangeSwitch, "EGAIS", "UseEGAISBackgroundExchange", true},
    {&TAlcoOptionsFrame::EGAISPassiveModeSwitch, "EGAIS", "UseEGAISPassiveMode", false},
    {&TAlcoOptionsFrame::UseUTM2Switch, "EGAIS", "SendBeerToUTM2", false},
};

// The same for text fields. The typed value must differ from the default, or the round trip would
// pass without anything being stored.
struct Text {
    QLineEdit *TAlcoOptionsFrame::*control;
    const char *section, *key, *def, *typed;
};
const Text Texts[] = {
    {&TAlcoOptionsFrame::UTMAdresEdit, "UTM", "Adress", "127.0.0.1", "10.0.0.5"},
    {&TAlcoOptionsFrame::UTMPortEdit, "UTM", "PORT", "8080", "18080"},
    {&TAlcoOptionsFrame::UTM2FSRARIDEdit, "EGAIS", "UTM2FSRARID", "", "030000000002"},
    {&TAlcoOptionsFrame::UTM2HostEdit, "EGAIS", "UTM2Adres", "", "10.0.0.6"},
    {&TAlcoOptionsFrame::UTM2PortEdit, "EGAIS", "UTM2port", "", "8081"},
    {&TAlcoOptionsFrame::EGAISTTNAcceptDaysEdit, "EGAIS", "AutoEGAISTTNAcceptDays", "0", "3"},
};

TEST(AlcoOptionsFrame, EveryRowRoundTripsItsKeyFromItsDefault)
{
    // Created before the frame, because the defaults can be checked only on settings that earlier
    // tests haven't changed.
    kit::SettingsScope scope;
    TAlcoOptionsFrame frame;
    frame.LoadOptions();
    for (const Switch &s : Switches) {
        SCOPED_TRACE(s.key);
        // Nothing is stored yet, so this checks the default. The flip after it gives SaveOptions a
        // value that can't be mistaken for that default.
        EXPECT_EQ((frame.*s.control)->isChecked(), s.def);
        (frame.*s.control)->setChecked(!s.def);
    }
    for (const Text &t : Texts) {
        SCOPED_TRACE(t.key);
        EXPECT_EQ((frame.*t.control)->text(), QString::fromUtf8(t.def));
        (frame.*t.control)->setText(QString::fromUtf8(t.typed));
    }
    EXPECT_EQ(frame.FromTimeEdit->time(), QTime(8, 0));
    // Only the start of the sale hours is edited below; 8:00 to 23:00 is the range shown when none
    // is stored.
    EXPECT_EQ(frame.ToTimeEdit->time(), QTime(23, 0));
    frame.FromTimeEdit->setTime(QTime(10, 0));
    frame.SaveOptions();
    for (const Switch &s : Switches) {
        SCOPED_TRACE(s.key);
        // Reading with the row's own default makes a missing key visible: it would return s.def,
        // where !s.def is expected.
        EXPECT_EQ(Options->ReadBool(s.section, s.key, s.def), !s.def);
    }
    for (const Text &t : Texts) {
        SCOPED_TRACE(t.key);
        // The fallback here is an empty string and not t.def; every typed value is non-empty, so a
        // key that wasn't written fails.
        EXPECT_EQ(Options->ReadString(t.section, t.key, QString()), QString::fromUtf8(t.typed));
    }
    EXPECT_EQ(Options->AlcSaleFrom(), QTime(10, 0));
    // A second page shows what the first stored.
    TAlcoOptionsFrame again;
    // The second frame has no state of its own to show, so the flipped switches must come from the
    // settings.
    again.LoadOptions();
    for (const Switch &s : Switches)
        EXPECT_EQ((again.*s.control)->isChecked(), !s.def) << s.key;
}

TEST(AlcoOptionsFrame, ProductTypesDaysAndDependentRows)
{
    kit::SettingsScope scope;
    TAlcoOptionsFrame frame;
    frame.LoadOptions();
    EXPECT_TRUE(frame.TimeControlAlcCheckBox->isChecked());
    EXPECT_TRUE(frame.AcceptedBeerCheckBox->isChecked());
    frame.TimeControlAlcCheckBox->setChecked(false);
    frame.TimeControlBeerCheckBox->setChecked(false);
    frame.AcceptedAlcCheckBox->setChecked(false);
    // Stored behind the page's back after loading, so that 4 can be told both from the default 0
    // and from the text entered next.
    Options->SetAutoEGAISTTNAcceptDays(4);
    frame.EGAISTTNAcceptDaysEdit->setText("пять");
    frame.SaveOptions();
    // One character for each product type, alcohol first and then beer. Clearing both time
    // switches gives "00"; clearing only alcohol in the accepted types leaves beer on, "01".
    EXPECT_EQ(Options->AlcSaleTimeControlProductTypes(), "00");
    EXPECT_EQ(Options->AlcoRestsControlProductTypes(), "01");
    // "пять" doesn't parse as a number, so saving keeps the stored 4 instead of writing a zero
    // over it.
    EXPECT_EQ(Options->AutoEGAISTTNAcceptDays(), 4);

    // The second UTM's rows only with its switch stored on.
    EXPECT_TRUE(frame.RowOf(frame.UTM2HostEdit)->isHidden());
    // The row follows the stored setting, so the value is written first and the page loaded again.
    Options->SetSendBeerToUTM2(true);
    frame.LoadOptions();
    // isHidden and not isVisible, because the frame itself is never shown: its children are all
    // invisible then, but only those hidden explicitly report isHidden.
    EXPECT_FALSE(frame.RowOf(frame.UTM2HostEdit)->isHidden());
    // Opening bottles shows the write-off act row without the unmarked write-off.
    frame.SendBeerSwitch->setChecked(false);
    // With beer sending off too, neither switch calls for the act row. Turning on bottle opening
    // alone is enough to bring it back.
    frame.UseOpenBottleSwitch->setChecked(false);
    EXPECT_TRUE(frame.RowOf(frame.AutoSendBeerSwitch)->isHidden());
    frame.UseOpenBottleSwitch->setChecked(true);
    EXPECT_FALSE(frame.RowOf(frame.AutoSendBeerSwitch)->isHidden());
    EXPECT_TRUE(frame.RowOf(frame.AutoActChargeOnShopSwitch)->isHidden());
    // "Обновить" asks for the minimal prices again at the next start.
    kit::ScriptedInteraction ui({kit::ScriptedInteraction::message("Перезапустите программу для обновления МРЦ")});
    Options->WriteDateTime("KASSA", "LastAlcoMRCUpdate", QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    frame.UpdateMRCButtonClick();
    // The click replaces the 2024 date with 1899-12-30. The fallback is an invalid QDateTime, so a
    // key that was merely removed wouldn't pass.
    EXPECT_EQ(Options->ReadDateTime("KASSA", "LastAlcoMRCUpdate", QDateTime()).date(), QDate(1899, 12, 30));
}

// The report engine's screens, exporting what would be previewed.
struct PdfScreens : IReportScreens {
    QString file;
    int shown = 0;
    // Takes the place of the preview window: the module passed in is exported to the file set
    // beforehand, so no window opens and the test can read the result. The count shows that the
    // button got this far exactly once.
    void ShowPreview(TReportDataModule &module, QObject *, const TReport *) override
    {
        ++shown;
        EXPECT_TRUE(module.Export(TReportExport::PDF, file, false));
    }
    void ShowDesigner(TReportDataModule &, QObject *) override {}
};

class AlcoMRCReportTest : public exchangetest::RegisterEGAISTest {};

TEST_P(AlcoMRCReportTest, TheListPrintsTheStoredMinimalPrices)
{
    std::vector<std::unique_ptr<TAlcoMRCInfo>> prices;
    for (auto [id, kind, capacity, volume, price] : {std::tuple{"a", "200", 0.5, 40.0, "299.00"},
                                                    std::tuple{"b", "200", 0.7, 40.0, "418.50"},
                                                    std::tuple{"c", "401", 0.75, 12.5, "117.00"}}) {
        auto m = std::make_unique<TAlcoMRCInfo>();
        m->objectId = id;
        m->ProductVCode = kind;
        m->Capacity = capacity;
        m->AlcVolume = volume;
        m->Price = Currency::fromDouble(QString(price).toDouble());
        m->StartDate = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
        prices.push_back(std::move(m));
    }
    kassa->SaveAlcoMRCList(prices);
    Options->SetRealPath(reporttest::resources());
    PdfScreens screens;
    // Set before the click, since ShowPreview exports to this path while the click is being
    // handled.
    screens.file = settings->filePath("mrc.pdf");
    SetReportScreens(&screens);
    TAlcoOptionsFrame frame;
    frame.MRCReportButton->click();
    // The registered pointer refers to a local object. It is cleared before the first ASSERT,
    // which may leave the test early.
    SetReportScreens(nullptr);
    ASSERT_EQ(screens.shown, 1);
    const QString text = reporttest::pdfText(screens.file);
    EXPECT_TRUE(text.contains("Минимальные цены на алкоголь")) << text.toStdString();
    // Kind, capacity, strength, start and price on one line, in kind and capacity order.
    const QString flat = text.simplified();
    qsizetype at = 0;
    for (const char *row : {"200 0.500 40.0 01.01.2024 299.00", "200 0.700 40.0 01.01.2024 418.50",
                            "401 0.750 12.5 01.01.2024 117.00"}) {
        const qsizetype found = flat.indexOf(row, at);
        EXPECT_GE(found, at) << row << "\n" << text.toStdString();
        // The search goes on from the last match, which enforces the order of rows. A missing row
        // gives -1 and fails above, and max keeps the old position so that the remaining rows are
        // still checked.
        at = std::max(at, found);
    }
}

// A TEST_P suite runs only once it is instantiated with parameters, which is left to this macro.
MIRVALT_DB_TEST_SUITE(AlcoMRCReportTest);

} // namespace
