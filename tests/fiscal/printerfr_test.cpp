/*
 * Checks receipts both as lines of text for a 32 character ribbon and as PDF files from which the
 * text and the QR codes are read back. For its lifetime PdfProvider takes the place of the printer
 * provider, so a printout opens a new numbered file and a test can count the files, see the
 * printer names asked for, or stop the printing after some lines. The shift counter, the factory
 * and the EGAIS slip use the same fixture, with settings that belong to the test alone.
 */
#include "report/reporttestsupport.h"
#include "core/settings/options.h"
#include "fiscal/createfr.h"
#include "fiscal/printerfr.h"
#include "fiscal/printerprovider.h"
#include "fiscaltestsupport.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"

#include <QPdfWriter>
#include <gtest/gtest.h>

using fiscaltest::money;
using fiscaltest::row;

namespace {

// Every printout goes to a new PDF file of a narrow 1200 dpi page.
class PdfProvider : public IPrinterProvider {
public:
    // Keeps the provider it replaces, and the destructor puts that one back, so nested providers
    // must be destroyed in the reverse order of their creation.
    explicit PdfProvider(const QString &folder) : m_folder(folder) { m_old = SetPrinterProvider(this); }
    ~PdfProvider() override { SetPrinterProvider(m_old); }

    std::unique_ptr<QPagedPaintDevice> Open(const QString &printerName) override
    {
        names << printerName;
        // The number is the count before the append, so the first printout is print0.pdf and
        // files[n] is print n.
        files << m_folder + QStringLiteral("/print%1.pdf").arg(files.size());
        auto w = std::make_unique<QPdfWriter>(files.back());
        w->setResolution(1200);
        w->setPageSize(QPageSize(QSizeF(80, 200), QPageSize::Millimeter));
        w->setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
        return w;
    }
    // Counts first and compares afterwards: stopAfter = 2 lets two calls pass and refuses the
    // third. The count is not reset between printouts.
    bool Printing(QPagedPaintDevice &) override { return ++lines <= stopAfter; }

    QStringList names, files;
    int lines = 0;
    int stopAfter = 1 << 30;

private:
    QString m_folder;
    IPrinterProvider *m_old = nullptr;
};

class PrinterFRTest : public testing::Test {
protected:
    kit::SettingsScope settings;
    kit::TempDir dir;
    // Declared after dir, because it needs the folder's path when it is built, and so it is also
    // destroyed before the folder.
    PdfProvider printer{dir.path()};

    std::unique_ptr<TPrinterFR> make()
    {
        auto fr = std::make_unique<TPrinterFR>(1);
        // The spaces in the expected lines and the cut of long lines rest on these 32 characters.
        fr->FRParams.RibbonWidth = 32;
        fr->FRParams.FontSize = 100;
        fr->FRParams.QRSize = 1200;
        fr->FRParams.FontName = QStringLiteral("DejaVu Sans Mono");
        return fr;
    }
};

TEST_F(PrinterFRTest, ReceiptLayout)
{
    auto fr = make();
    TCheck c;
    auto r = row("45.50", 2);
    r->ProductName = QStringLiteral("Хлеб");
    r->Product.ShortName = QStringLiteral("Хлеб");
    c.AddRow(r.release());
    auto gone = row("1.00", 1);
    // A deleted row of 1.00: the total below stays 91.00 and does not become 92.00.
    gone->Deleted = true;
    c.AddRow(gone.release());
    c.Smena = 3;
    c.DocNumber = 12;
    c.DocDate = QDateTime(QDate(2026, 12, 27), QTime(10, 5));
    TPay *p = c.PayList.Add();
    p->PayMethod = 0;
    // 100 paid against a total of 91.00 gives the 9.00 of change expected below.
    p->Summa = money("100");
    const QStringList lines = fr->CheckLines(c, nfCheque);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("ПРИХОД"));
    // The parts are pushed to the two edges of the ribbon: 17 spaces and the 15 characters of the
    // sum make 32. In the same way the total line is 4 + 22 + 6.
    EXPECT_EQ(lines[2], QString(17, ' ') + QStringLiteral("2 x 45.50=91.00"));
    EXPECT_TRUE(lines.contains(QStringLiteral("ИТОГ") + QString(22, ' ') + QStringLiteral("=91.00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("СДАЧА") + QString(23, ' ') + QStringLiteral("9.00")));
    // The shift is padded with zeros to four digits and the check number to five: 3 becomes 0003
    // and 12 becomes 00012.
    EXPECT_TRUE(lines.contains(QStringLiteral("Смена №") + QString(21, ' ') + QStringLiteral("0003")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Чек №") + QString(22, ' ') + QStringLiteral("00012")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Дата Время") + QString(8, ' ') + QStringLiteral("27.12.26 10:05")));
    EXPECT_EQ(lines.filter(QStringLiteral("СКИДКА")).size(), 0);

    // The same check, still with its payment, so the missing payment line comes from the kitchen
    // form and not from an empty list.
    c.CheckType = ctReturn;
    const QStringList kitchen = fr->CheckLines(c, nfKitchen);
    EXPECT_EQ(kitchen[0], QStringLiteral("ВОЗВРАТ ПРИХОДА"));
    EXPECT_FALSE(kitchen.contains(QStringLiteral("ОПЛАТА")));
}

TEST_F(PrinterFRTest, PrintsTextAndQRCodes)
{
    auto fr = make();
    fr->FRParams.PrinterName = QStringLiteral("Нет такого");
    fr->FRParams.CheckHeaderText = QStringLiteral("МАГАЗИН У ДОМА");
    const QString longLine = QString(40, 'A');
    // Only the second line is a code. The third lacks the equals sign and is printed as text, and
    // of the 40 letters in the last one 32 are kept.
    ASSERT_TRUE(fr->PrintString(QStringLiteral("строка текста\n<QR=abc\n<QRabc\n") + longLine, true));
    ASSERT_EQ(printer.files.size(), 1);
    EXPECT_EQ(printer.names[0], QStringLiteral("Нет такого"));
    const QString text = reporttest::pdfText(printer.files[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("МАГАЗИН У ДОМА")));
    EXPECT_TRUE(text.contains(QStringLiteral("строка текста")));
    EXPECT_TRUE(text.contains(QStringLiteral("<QRabc")));
    EXPECT_FALSE(text.contains(QStringLiteral("<QR=abc")));
    EXPECT_TRUE(text.contains(QString(32, 'A')));          // cut at the ribbon width
    EXPECT_FALSE(text.contains(QString(33, 'A')));
    // Comparing the whole list also shows that no other line was turned into a code.
    EXPECT_EQ(reporttest::zbarCodes(printer.files[0], dir.path()), QStringList{QStringLiteral("QR-Code:abc")});
}

TEST_F(PrinterFRTest, ANameThatLooksLikeAQRLinePrintsAsText)
{
    auto fr = make();
    TCheck c;
    auto r = row("1.00", 1);
    // The marker works in a text given to PrintString, but a product name holding it must reach
    // the receipt as plain text.
    r->Product.ShortName = QStringLiteral("<QR=http://example.invalid");
    c.AddRow(r.release());
    ASSERT_TRUE(fr->PrintCheck(c));
    EXPECT_TRUE(reporttest::pdfText(printer.files[0]).contains(QStringLiteral("<QR=http")));
    EXPECT_TRUE(reporttest::zbarCodes(printer.files[0], dir.path()).isEmpty());
}

TEST_F(PrinterFRTest, AStoppedOrMissingPrinterReportsNothingPrinted)
{
    auto fr = make();
    TCheck c;
    c.AddRow(row("1.00", 1).release());
    // The third line of the receipt is refused. As the count runs on, the second printout is
    // refused at its first line.
    printer.stopAfter = 2;
    EXPECT_FALSE(fr->PrintCheck(c));
    EXPECT_FALSE(fr->PrintNonFiscalCheck(c, nfPreCheque, QString()));
    EXPECT_FALSE(fr->GetLastError().isEmpty());

    SetPrinterProvider(nullptr);
    EXPECT_FALSE(fr->PrintString(QStringLiteral("x"), true));
    SetPrinterProvider(&printer);
}

TEST_F(PrinterFRTest, StatusCountersAndFactory)
{
    auto fr = make();
    fr->UpdateFRStatus(false);
    EXPECT_FALSE(fr->Status.isFNPresent);
    EXPECT_EQ(fr->Status.FRSerial.FRSerialNumber, QStringLiteral("Printer"));
    // The empty settings start at shift 1, and Z() moves the counter on to 2.
    EXPECT_EQ(fr->Status.SessionNumber, 1);
    fr->Z();
    fr->UpdateFRStatus(true);
    EXPECT_EQ(fr->Status.SessionNumber, 2);
    EXPECT_EQ(settings.reopen().LastSmenaNumber(), 2);   // on file at once

    TFRParams p;
    Options->LoadFrParams(1, p);
    // The other parameters are loaded first so that saving keeps them; the type must be stored
    // before CreateFR picks the class by it.
    p.FRType = frPrinter;
    Options->SaveFrParams(1, p);
    Options->SetUseFR(true);
    EXPECT_NE(dynamic_cast<TPrinterFR *>(CreateFR(1).get()), nullptr);
}

} // namespace

TEST_F(PrinterFRTest, EgaisSlipPrintsTheLinkAsAQRCode)
{
    Options->SetKassaName(QStringLiteral("Магазин Ромашка"));
    Options->SetKassaINN(QStringLiteral("7701234567"));
    Options->SetKassaKPP(QStringLiteral("770101001"));
    auto fr = make();
    // Run first so that the status holds the serial Printer, which is the word expected in the
    // till line below.
    fr->UpdateFRStatus(false);
    TCheck c;
    c.Smena = 4;
    c.DocNumber = 17;
    c.DocDate = QDateTime(QDate(2026, 12, 27), QTime(9, 30));
    c.url = QStringLiteral("https://check.egais.ru?id=1c2d&dt=2712260930&cn=030000290346");
    c.sign = QStringLiteral("ABCDEF0123");
    EXPECT_FALSE(fr->PrintQR(c, false));   // not sent to EGAIS: nothing to print
    // The refusal comes before a printer is opened, so no blank file is left behind.
    EXPECT_TRUE(printer.files.isEmpty());

    c.SendedEGAIS = true;
    ASSERT_TRUE(fr->PrintQR(c, false));
    ASSERT_EQ(printer.files.size(), 1);
    const QString text = reporttest::pdfText(printer.files[0]);
    for (const char *line : {"Магазин Ромашка", "ИНН: 7701234567 КПП: 770101001", "КАССА: Printer СМЕНА: 4",
                             "ЧЕК: 17 ДАТА: 27.12.26 09:30", "ABCDEF0123"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    EXPECT_EQ(reporttest::zbarCodes(printer.files[0], dir.path()), QStringList{QStringLiteral("QR-Code:") + c.url});
    EXPECT_FALSE(c.QRPrinted);   // the closing road records it

    // With true the slip is printed without the code, but the sign stays on it as text.
    ASSERT_TRUE(fr->PrintQR(c, true));
    ASSERT_EQ(printer.files.size(), 2);
    EXPECT_TRUE(reporttest::zbarCodes(printer.files[1], dir.path()).isEmpty());
    EXPECT_TRUE(reporttest::pdfText(printer.files[1]).contains(QStringLiteral("ABCDEF0123")));
}
