/*
 * Drives a TLabelPrinting over a register database with three products and follows its path from
 * input to paper. A scanned or typed code becomes a row of RestDoc, DataSet turns the rows into
 * one record per label, and Prepare lays those records out in a chosen format, which the tests
 * save as PDF and read back. Each test gets its own labels object, built after the products exist.
 * LoadFormats has to run before a format is picked by its index.
 */
#include "catalog/catalogtestsupport.h"
#include "core/barcodeutils.h"
#include "report/labelprinting.h"
#include "kit/scriptedinteraction.h"
#include "reporttestsupport.h"

using namespace reporttest;

namespace {

class LabelsTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // checked here before kassa is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        Options->SetRealPath(resources());
        a = addProduct("Молоко 3,2%", {eanA});
        b = addProduct("Кефир 1%", {eanB});
        w = addProduct("Сыр весовой", {"00123"});
        labels = std::make_unique<TLabelPrinting>(*kassa);
    }
    const QString eanA = QStringLiteral("4601234567893");
    // The check digit is computed: 16 from the odd places plus 3 x 23 from the even ones gives 85,
    // so the digit is 5.
    const QString eanB = QStringLiteral("460765432101") + EANCheckDigit(QStringLiteral("460765432101"));
    int a = 0, b = 0, w = 0;
    std::unique_ptr<TLabelPrinting> labels;
};

} // namespace

TEST_P(LabelsTest, SameCodeTwiceIsOneRowOfTwoCopies)
{
    // The line end a scanner sends and a leading space are both dropped, so the two inputs meet in
    // one row.
    EXPECT_EQ(labels->ReceiveData(eanA + "\r\n"), 0);
    EXPECT_EQ(labels->ReceiveData(" " + eanA), 0);
    ASSERT_EQ(labels->RestDoc.Rows.size(), 1u);
    EXPECT_EQ(labels->RestDoc.Rows[0]->Quantity, 2);
    EXPECT_EQ(labels->RestDoc.Rows[0]->Product.Cod, a);
}

TEST_P(LabelsTest, WeightBarcodeGivesItsWeightAndOneLabel)
{
    Options->SetProductWeightBarcodePrefix("21,22");
    // After the prefix 22 come the product's code 00123 and the weight 00500, which is read as
    // 0.5. The fractional quantity still gives one label.
    const QString code = QStringLiteral("220012300500") + EANCheckDigit(QStringLiteral("220012300500"));
    ASSERT_EQ(labels->ReceiveData(code), 0);
    EXPECT_DOUBLE_EQ(labels->RestDoc.Rows[0]->Quantity, 0.5);
    EXPECT_EQ(labels->DataSet().rows.size(), 1u);
}

TEST_P(LabelsTest, UnknownCodesAreReported)
{
    // With a valid check digit the text is looked up as a barcode, while XYZ is looked up as a
    // code; each has its own message.
    const QString unknownEan = QStringLiteral("460000000001") + EANCheckDigit(QStringLiteral("460000000001"));
    kit::ScriptedInteraction ui({
        kit::ScriptedInteraction::message("Не найден товар по штрихкоду " + unknownEan + " в справочнике кассы"),
        kit::ScriptedInteraction::message("Не найден товар по коду XYZ в справочнике кассы"),
    });
    EXPECT_EQ(labels->ReceiveData(unknownEan), -1);
    EXPECT_EQ(labels->ReceiveData("XYZ"), -1);
    EXPECT_TRUE(labels->RestDoc.Rows.empty());
}

TEST_P(LabelsTest, EachRowPrintsItsCopiesInOrder)
{
    ASSERT_TRUE(labels->AddProduct(a, 3));
    ASSERT_TRUE(labels->AddProduct(b, 1));
    const TReportDataSet d = labels->DataSet();
    QStringList names;
    for (const auto &r : d.rows)
        names << r[size_t(d.columnIndex("Name"))].toString();
    EXPECT_EQ(names, (QStringList{"Молоко 3,2%", "Молоко 3,2%", "Молоко 3,2%", "Кефир 1%"}));
    // Text that is no number is refused. A zero is accepted, yet the row still ends up with one
    // copy.
    EXPECT_FALSE(labels->SetCopies(0, "x"));
    EXPECT_TRUE(labels->SetCopies(1, "0"));
    EXPECT_EQ(labels->RestDoc.Rows[1]->Quantity, 1);
}

TEST_P(LabelsTest, PrintedLabelsShowNamesAndDecodeTheirCodes)
{
    labels->AddProduct(a, 2);
    labels->AddProduct(b, 1);
    labels->LoadFormats();
    ASSERT_EQ(labels->Formats().Count(), 2);
    struct Case {
        int format;
        const char *type;
    } cases[] = {{0, "EAN-13"}, {1, "QR-Code"}};
    // Two labels of one product and one of the other make three in all, so the shop name is
    // expected three times in each format.
    for (const Case &c : cases) {
        TReportDataModule m;
        ASSERT_TRUE(labels->Prepare(m, c.format, QStringLiteral("ООО Вега")));
        const QString pdf = savePdf(m, folder() + QStringLiteral("/l%1.pdf").arg(c.format));
        const QString text = pdfText(pdf);
        EXPECT_EQ(text.count(QStringLiteral("Молоко 3,2%")), 2) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("Кефир 1%")), 1);
        EXPECT_EQ(text.count(QStringLiteral("ООО Вега")), 3);
        QDir sub(folder());
        // Each format gets its own working folder for the decoder, so the two passes do not share
        // files.
        sub.mkdir(QString::number(c.format));
        const QStringList codes = zbarCodes(pdf, folder() + '/' + QString::number(c.format));
        const QString t = QString::fromLatin1(c.type);
        EXPECT_EQ(codes.count(t + ':' + eanA), 2) << codes.join(' ').toStdString();
        EXPECT_EQ(codes.count(t + ':' + eanB), 1) << codes.join(' ').toStdString();
    }
}

TEST_P(LabelsTest, ChangedFormatPrintsFromTheUserCopy)
{
    labels->LoadFormats();
    EXPECT_FALSE(labels->IsChanged(0));
    EXPECT_EQ(labels->FormatFile(0), resources() + "Reports/LABELS/Price58x40.mvr");
    const QString copy = labels->UserCopy(0);
    EXPECT_EQ(copy, Options->WorkPath() + "Reports/LABELS/Price58x40.mvr");
    // The word before the field exists only in this text, so finding it in the PDF proves that
    // Prepare read the user's copy.
    kit::writeFile(copy, QByteArray("[Report]\nPageWidth=58\nPageHeight=40\n[Band Data LabelsDataset]\nHeight=10\n"
                                    "Text=0 0 50 5 | | Своя [LabelsDataset.Name]\n"));
    EXPECT_TRUE(labels->IsChanged(0));
    EXPECT_EQ(labels->FormatFile(0), copy);
    labels->AddProduct(a, 1);
    TReportDataModule m;
    ASSERT_TRUE(labels->Prepare(m, 0, QString()));
    EXPECT_TRUE(pdfText(savePdf(m, folder() + "/u.pdf")).contains(QStringLiteral("Своя Молоко")));
    EXPECT_EQ(labels->UserCopy(0), copy);   // kept, not copied again
}

// "On rests" takes the goods with something on the shelf: no group, no
// zero and no negative rest.
TEST_P(LabelsTest, OnRestsLoadsOnlyGoodsWithARestAboveZero)
{
    const int group = addGroup("Молочное");
    struct Rest {
        int cod;
        double quantity;
    };
    // The group gets a positive rest on purpose: only its being a group can keep it out of the
    // list.
    for (const Rest &r : {Rest{a, 3}, Rest{b, -2}, Rest{group, 5}}) {
        db::Query q(kassa->KassaDatabase, "insert into KassaRests (ProductCod, Quantity) values (:Cod, :Q)");
        q.bind("Cod", r.cod).bind("Q", r.quantity);
        q.exec();
    }
    labels->LoadSprav(TLabelPrinting::LoadOnRests, 0);
    ASSERT_EQ(labels->RestDoc.Rows.size(), 1u);   // w has no rest at all
    EXPECT_EQ(labels->RestDoc.Rows[0]->Product.Cod, a);
    EXPECT_EQ(labels->RestDoc.Rows[0]->Product.Barcodes, QStringList{eanA});
}

MIRVALT_DB_TEST_SUITE(LabelsTest);
