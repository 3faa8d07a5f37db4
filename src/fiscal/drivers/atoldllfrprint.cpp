/*
 * Prints text, QR codes and non-fiscal slips through the register. PrintString sends plain lines,
 * also into a receipt that PrintCheck holds open, while PrintQR and PrintNonFiscalCheck wrap their
 * lines in a non-fiscal document of their own. The public methods take a SharedScope, and the
 * private helpers rely on the connection their caller holds. Text lines raise on a device failure,
 * except in PrintQR, which ignores the printer's answers.
 */
#include "fiscal/drivers/atoldllfr.h"

#include "core/settings/options.h"
#include "core/utils.h"
#include "fiscal/drivers/atollibraryv10.h"
#include "fiscal/drivers/libfptr10.h"

namespace {

QString amount(Currency c)
{
    return c.toString(2);
}

// Pushes the text to the right edge. Callers pass the ribbon width less the length of the label
// before it: "СДАЧА" has 5 letters, hence W - 5.
QString pad(const QString &text, int width)
{
    return PadLeft(text, width, QStringLiteral(" "));
}

// Three decimals without the trailing zeros: 1.5 gives "1.5" and 10 gives "10". The zeros of a
// whole number survive because the loop stops at the decimal point, which is removed afterwards.
QString quantityText(double q)
{
    QString s = QString::number(q, 'f', 3);
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.'))
        s.chop(1);
    return s;
}

// Lines as a string list reads them: a final line break ends the last line.
QStringList splitLines(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (t.isEmpty())
        return {};
    // Just one final break is dropped: "a\n" is one line, "a\n\n" is "a" and an empty line, and
    // "\n" alone is one empty line.
    if (t.endsWith('\n'))
        t.chop(1);
    return t.split('\n');
}

} // namespace

// Sets no font, so a font flag put on the handle just before the call applies to this line. The
// total in PrintNonFiscalCheck depends on that.
void TAtolDLLFR::printLine(const QString &text)
{
    lib().SetParamStr(FHandle, fptr::Text, text);
    lib().SetParamInt(FHandle, fptr::Alignment, fptr::ALIGNMENT_LEFT);
    lib().SetParamInt(FHandle, fptr::TextWrap, fptr::TW_WORDS);
    CheckResult(lib().PrintText(FHandle));
}

// The result of PrintBarcode is not checked, so a code that fails to print does not interrupt the
// document around it.
void TAtolDLLFR::printQRCode(const QString &data)
{
    lib().SetParamStr(FHandle, fptr::BarcodeData, data);
    lib().SetParamInt(FHandle, fptr::BarcodeType, fptr::BT_QR);
    lib().SetParamInt(FHandle, fptr::Alignment, fptr::ALIGNMENT_CENTER);
    lib().SetParamInt(FHandle, fptr::Scale, 5);
    lib().PrintBarcode(FHandle);
}

// Callers that already hold the connection, as PrintCheck does, pass false for aNeedConnect. Empty
// text has no lines and prints nothing.
bool TAtolDLLFR::PrintString(const QString &aString, bool aNeedConnect)
{
    SharedScope scope(*this, aNeedConnect);
    for (const QString &line : splitLines(aString)) {
        // Everything after the four characters of the prefix is the code's data. The empty text
        // set next makes the shared PrintText below add a blank line under the code.
        if (line.startsWith(QLatin1String("<QR="))) {
            printQRCode(line.mid(4));
            lib().SetParamStr(FHandle, fptr::Text, QString());
        } else {
            lib().SetParamStr(FHandle, fptr::Text, line);
            lib().SetParamInt(FHandle, fptr::Alignment, fptr::ALIGNMENT_LEFT);
            lib().SetParamInt(FHandle, fptr::TextWrap, fptr::TW_WORDS);
            lib().SetParamBool(FHandle, fptr::FontDoubleWidth, false);
            lib().SetParamBool(FHandle, fptr::FontDoubleHeight, false);
        }
        CheckResult(lib().PrintText(FHandle));
    }
    return true;
}

// Returns false without printing when the check was not sent to EGAIS or has no URL. True does not
// prove that the slip came out.
bool TAtolDLLFR::PrintQR(TCheck &aCheck, bool noQR)
{
    if (!aCheck.SendedEGAIS || aCheck.url.isEmpty())
        return false;
    SharedScope scope(*this);
    auto &L = lib();
    // Printing problems do not raise here: the receipt is already fiscal.
    auto line = [&](const QString &text, int wrap = fptr::TW_WORDS) {
        L.SetParamStr(FHandle, fptr::Text, text);
        L.SetParamInt(FHandle, fptr::Alignment, fptr::ALIGNMENT_LEFT);
        L.SetParamInt(FHandle, fptr::TextWrap, wrap);
        L.PrintText(FHandle);
    };
    L.BeginNonfiscalDocument(FHandle);
    line(QString());
    line(Options->KassaName());
    QString inn = QStringLiteral("ИНН: ") + Options->KassaINN();
    if (!Options->KassaKPP().isEmpty())
        inn += QStringLiteral(" КПП: ") + Options->KassaKPP();
    line(inn);
    line(QStringLiteral("КАССА: ") + Status.FRSerial.FRSerialNumber + QStringLiteral(" СМЕНА: ") +
         QString::number(aCheck.Smena));
    line(QStringLiteral("ЧЕК: ") + QString::number(aCheck.DocNumber) + QStringLiteral(" ДАТА: ") +
         aCheck.DocDate.toString(QStringLiteral("dd.MM.yy HH:mm")));
    line(QString());
    if (!noQR) {
        printQRCode(aCheck.url);
        line(QString());
    }
    // The address is printed as text even with noQR. TW_CHARS lets it break at any character, as
    // it has no spaces for word wrapping.
    line(aCheck.url, fptr::TW_CHARS);
    line(QString());
    line(aCheck.sign, fptr::TW_CHARS);
    line(QString());
    aCheck.QRPrinted = true;
    SaveCheck(true);
    L.EndNonfiscalDocument(FHandle);
    return true;
}

bool TAtolDLLFR::PrintNonFiscalCheck(TCheck &aCheck, TNonFiscalChequeType ChequeType, const QString &HeaderText)
{
    SharedScope scope(*this);
    const int W = FRParams.RibbonWidth;
    const QString T = QStringLiteral("=") + amount(aCheck.Summa());
    // Not a fiscal document, so it is laid out as a goods receipt, never
    // dressed as a fiscal one.
    const bool goodsReceipt = ChequeType == nfCheque;
    // HeaderText counts only for slips other than nfCheque, and when it is empty the slip is
    // titled as a copy.
    lib().BeginNonfiscalDocument(FHandle);
    if (goodsReceipt)
        printLine(QStringLiteral("ТОВАРНЫЙ ЧЕК"));
    else
        printLine(HeaderText.isEmpty() ? QStringLiteral("КОПИЯ ЧЕКА") : HeaderText);
    printLine(aCheck.CheckType == ctReturn ? QStringLiteral("ВОЗВРАТ ПРИХОДА") : QStringLiteral("ПРИХОД"));
    if (aCheck.OrderNumber > 0)
        printLine(QStringLiteral("СТОЛ = ") + QString::number(aCheck.OrderNumber));
    for (const auto &r : aCheck.Rows) {
        if (r->Deleted)
            continue;
        const QString sum = QStringLiteral("=") + amount(r->Summa());
        printLine(r->Product.Name());
        printLine(QStringLiteral("  01") + pad(sum, W - 4));
        // A quantity other than 1 shows the calculation, such as "2 x 10.00=20.00"; for exactly 1
        // the sum stands alone.
        if (r->Quantity() != 1.0)
            printLine(pad(quantityText(r->Quantity()) + QStringLiteral(" x ") + amount(r->Price()) + sum, W));
        else
            printLine(pad(sum, W));
        if (r->DiscountSumma() > Currency())
            printLine(QStringLiteral(" СКИДКА ") + pad(amount(r->DiscountSumma()), W - 8));
    }
    lib().SetParamBool(FHandle, fptr::FontDoubleWidth, true);
    // Double-width characters halve what fits on a line: with W = 40 there are 20 places, and 16
    // remain after the 4 letters of the label.
    printLine(QStringLiteral("ИТОГ") + pad(T, W / 2 - 4));
    // The payment block appears only for a completed check. Change is the money received less the
    // total: 500.00 - 430.50 = 69.50.
    if (aCheck.Status == csDone) {
        printLine(QStringLiteral("ОПЛАТА"));
        const QString method = Options->GetPayMethodName(aCheck.PayMethod());
        printLine(QStringLiteral("  ") + method + pad(T, W - int(method.size()) - 2));
        if (aCheck.PaySumma() > Currency()) {
            printLine(QStringLiteral("ПОЛУЧЕНО") + pad(amount(aCheck.PaySumma()), W - 8));
            printLine(QStringLiteral("СДАЧА") + pad(amount(aCheck.PaySumma() - aCheck.Summa()), W - 5));
        }
        printLine(QStringLiteral("ВСЕГО ОПЛАЧЕНО"));
        const QString zero = QStringLiteral("=0.00");
        // Method 0 counts as cash and any other as electronic, so the whole total stands on one of
        // the two lines and zero on the other.
        const bool cash = aCheck.PayMethod() == 0;
        printLine(QStringLiteral("НАЛИЧНЫМИ") + pad(cash ? T : zero, W - 9));
        printLine(QStringLiteral("ЭЛЕКТРОННЫМИ") + pad(cash ? zero : T, W - 12));
    }
    // Numbers are filled with zeros on the left: shift 7 prints as 0007, check 123 as 00123.
    // Longer numbers keep all their digits.
    printLine(QStringLiteral("Смена №") + pad(QStringLiteral("%1").arg(aCheck.Smena, 4, 10, QLatin1Char('0')), W - 7));
    printLine(QStringLiteral("Чек №") + pad(QStringLiteral("%1").arg(aCheck.DocNumber, 5, 10, QLatin1Char('0')), W - 5));
    printLine(QStringLiteral("Дата Время") + pad(aCheck.DocDate.toString(QStringLiteral("dd.MM.yy HH:mm")), W - 10));
    printLine(QString());
    if (!goodsReceipt)
        printLine(QStringLiteral("Подпись кассира ________________"));
    printLine(QString());
    lib().EndNonfiscalDocument(FHandle);
    return true;
}
