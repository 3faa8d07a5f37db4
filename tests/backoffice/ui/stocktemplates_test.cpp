#include "backoffice/backofficetestkit.h"
#include "backoffice/ui/inventform.h"
#include "report/reporttestsupport.h"
#include "kit/scriptedinteraction.h"

#include <QApplication>

using namespace backofficetest;

namespace {

// The report engine's screens, exporting what would be previewed.
struct PdfScreens : IReportScreens {
    QString file;
    int shown = 0;
    void ShowPreview(TReportDataModule &module, QObject *, const TReport *) override
    {
        ++shown;
        EXPECT_TRUE(module.Export(TReportExport::PDF, file, false));
    }
    void ShowDesigner(TReportDataModule &, QObject *) override {}
};

// One printed line holding the text, blanks simplified.
QString lineWith(const QString &text, const QString &part)
{
    for (const QString &l : text.split('\n'))
        if (l.contains(part))
            return l.simplified();
    // A missing line yields a null string, so a row absent from the print fails the caller's
    // comparison.
    return QString();
}

class StockTemplatesTest : public BackDBTest {
protected:
    void SetUp() override
    {
        BackDBTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that call, so it must be
        // checked here before kassa and settings are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        DBKassaDataModule = kassa.get();
        Options->SetRealPath(reporttest::resources());
        screens.file = settings->filePath("report.pdf");
        SetReportScreens(&screens);
        milk = goods("Молоко");
        bread = goods("Хлеб");
    }
    void TearDown() override
    {
        // The global pointer refers to a member of this fixture, so it is cleared before the
        // fixture goes away.
        SetReportScreens(nullptr);
        DBKassaDataModule = nullptr;
        BackDBTest::TearDown();
    }
    QString print(const QString &name, int docNumber)
    {
        TReportDataModule report;
        EXPECT_TRUE(report.LoadReport(name));
        report.AddVariable("DocNumber", QString::number(docNumber));
        report.PrintLoadedReport(true, nullptr);
        return reporttest::pdfText(screens.file);
    }

    PdfScreens screens;
    int milk = 0, bread = 0;
};

TEST_P(StockTemplatesTest, InventoryResultsAndRestsFromTheScreen)
{
    back->SaveProductRest(at(10, 0), milk, 5);
    TInvent inv;
    inv.DocDate = at(14, 7);
    // The printed difference is counted minus rest: milk 3 - 5 = -2.000, bread 2.5 - 0 = 2.500.
    for (auto [cod, rest, counted] : {std::tuple{milk, 5.0, 3.0}, std::tuple{bread, 0.0, 2.5}}) {
        auto row = std::make_unique<TInventRow>();
        row->Product.Cod = cod;
        row->Quantity = rest;
        row->RealQuantity = counted;
        inv.Rows.push_back(std::move(row));
    }
    back->SaveInvent(inv, true);
    kit::ScriptedInteraction ui;
    TInventForm f;
    f.OpenInvent(inv.Cod);
    f.PrintListBoxItemClick();
    ASSERT_EQ(screens.shown, 1);
    QString text = reporttest::pdfText(screens.file);
    EXPECT_TRUE(text.contains(QString("Инвентаризация № %1").arg(inv.Cod))) << text.toStdString();
    EXPECT_EQ(lineWith(text, "Молоко"), "Молоко 5.000 3.000 -2.000");
    EXPECT_EQ(lineWith(text, "Хлеб"), "Хлеб 0.000 2.500 2.500");

    f.PrintRestsButtonClick();
    // Without a second preview the file would still hold the inventory print, so the count is
    // asserted before reading.
    ASSERT_EQ(screens.shown, 2);
    text = reporttest::pdfText(screens.file);
    EXPECT_TRUE(text.contains("Остатки товаров")) << text.toStdString();
    EXPECT_EQ(lineWith(text, "Молоко"), "Молоко 5.000 0.00");
}

TEST_P(StockTemplatesTest, TorgFormsShowNumberPartnerRowsAndSums)
{
    TRestDoc doc;
    doc.DocType = rdtTTNPlus;
    doc.DocDate = at(14, 7);
    doc.TTNNumber = "А-17";
    doc.supplier.ShortName = "ООО Ромашка";
    // Sums are quantity times price: milk 2 × 10.50 = 21.00 and 2 × 15 = 30.00, bread 0.75 × 120 =
    // 90.00 and 0.75 × 180 = 135.00, giving totals of 2.750, 111.00 and 165.00.
    for (auto [cod, q, zak, roz] : {std::tuple{milk, 2.0, "10.50", "15"}, std::tuple{bread, 0.75, "120", "180"}}) {
        auto row = std::make_unique<TRestDocRow>();
        row->Product.Cod = cod;
        row->Quantity = q;
        row->PriceZak = catalogtest::money(zak);
        row->PriceRoz = catalogtest::money(roz);
        doc.Rows.push_back(std::move(row));
    }
    back->SaveRestDoc(doc, true);
    for (const char *name : {"PREDEF/Torg-12.fr3", "PREDEF/Torg-13.fr3"}) {
        const QString text = print(name, doc.Cod);
        EXPECT_TRUE(text.contains(QString("Документ № %1").arg(doc.Cod))) << text.toStdString();
        EXPECT_TRUE(text.contains("Партнер: ООО Ромашка")) << name;
        EXPECT_TRUE(text.contains("А-17")) << name;
        EXPECT_EQ(lineWith(text, "Молоко"), "1 Молоко 2.000 10.50 21.00 30.00") << name;
        EXPECT_EQ(lineWith(text, "Хлеб"), "2 Хлеб 0.750 120.00 90.00 135.00") << name;
        EXPECT_EQ(lineWith(text, "Итого"), "Итого 2.750 111.00 165.00") << name;
    }
}

MIRVALT_DB_TEST_SUITE(StockTemplatesTest);

} // namespace
