#include "fiscal/printerfr.h"

#include "report/reportbarcode.h"
#include "core/settings/options.h"
#include "core/utils.h"
#include "fiscal/egaisslip.h"
#include "fiscal/nonfr.h"
#include "fiscal/printerprovider.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

QString amount(Currency c)
{
    return c.toString(2);
}

QString quantity(double q)
{
    QString s = QString::number(q, 'f', 3);
    while (s.contains('.') && (s.endsWith('0') || s.endsWith('.')))
        s.chop(1);
    return s;
}

QString pad(const QString &s, int n)
{
    return PadLeft(s, n, QStringLiteral(" "));
}

const QString QRPrefix = QStringLiteral("<QR=");

} // namespace

TPrinterFR::TPrinterFR(int FRNum)
    : TFR(FRNum)
{
}

TPrinterFR::~TPrinterFR()
{
    DisConnect();
}

void TPrinterFR::CashierLogin(const QString &) {}

void TPrinterFR::UpdateFRStatus(bool aFastUpdate)
{
    TFR::UpdateFRStatus(aFastUpdate);
    Status.isFiscal = false;
    Status.isFNPresent = false;
    if (!aFastUpdate)
        Status.FRSerial.FRSerialNumber = QStringLiteral("Printer");
    Status.LogicalNumber = 1;
    Status.FRSerial.FNSerialNumber = QStringLiteral("-");
    Status.SessionNumber = Options->LastSmenaNumber();
    Status.CheckNumber = Options->LastCheckNumber() + 1;
}

bool TPrinterFR::PrintCheck(TCheck &aCheck)
{
    TFR::PrintCheck(aCheck);
    return PrintNonFiscalCheck(aCheck, nfCheque, QString());
}

bool TPrinterFR::PrintQR(TCheck &aCheck, bool noQR)
{
    // The slip is what a buyer of alcohol is owed; a printer register prints
    // it like the other registers do.
    const QStringList lines = EgaisSlipLines(aCheck, Status.FRSerial.FRSerialNumber, noQR);
    if (FRSharedMode)
        Connect();
    const bool ok = !lines.isEmpty() && PrintString(lines.join(QLatin1Char('\n')), true);
    if (FRSharedMode)
        DisConnect();
    return ok;
}

QStringList TPrinterFR::CheckLines(const TCheck &c, TNonFiscalChequeType ChequeType) const
{
    const int W = FRParams.RibbonWidth;
    const QString sum = amount(c.Summa());
    QStringList l;
    l << (c.CheckType == ctReturn ? QStringLiteral("ВОЗВРАТ ПРИХОДА") : QStringLiteral("ПРИХОД"));
    if (c.OrderNumber > 0)
        l << QStringLiteral("СТОЛ = ") + QString::number(c.OrderNumber);
    for (const auto &r : c.Rows) {
        if (r->Deleted)
            continue;
        l << r->Product.Name();
        l << pad(quantity(r->Quantity()) + QStringLiteral(" x ") + amount(r->Price()) + '=' + amount(r->Summa()), W);
        if (r->DiscountSumma() > Currency())
            l << QStringLiteral(" СКИДКА ") + pad(amount(r->DiscountSumma()), W - 8);
    }
    l << QStringLiteral("ИТОГ") + pad('=' + sum, W - 4);
    if (ChequeType == nfCheque) {
        l << QStringLiteral("ОПЛАТА");
        const QString name = Options->GetPayMethodName(c.PayMethod());
        l << QStringLiteral("  ") + name + pad('=' + sum, W - int(name.size()) - 2);
        if (c.PaySumma() > Currency()) {
            l << QStringLiteral("ПОЛУЧЕНО") + pad(amount(c.PaySumma()), W - 8);
            l << QStringLiteral("СДАЧА") + pad(amount(c.PaySumma() - c.Summa()), W - 5);
        }
        l << QStringLiteral("ВСЕГО ОПЛАЧЕНО");
        const bool cash = c.PayMethod() == 0;
        l << QStringLiteral("НАЛИЧНЫМИ") + pad('=' + (cash ? sum : QStringLiteral("0.00")), W - 9);
        l << QStringLiteral("ЭЛЕКТРОННЫМИ") + pad('=' + (cash ? QStringLiteral("0.00") : sum), W - 12);
    }
    l << QStringLiteral("Смена №") + pad(QStringLiteral("%1").arg(c.Smena, 4, 10, QLatin1Char('0')), W - 7);
    l << QStringLiteral("Чек №") + pad(QStringLiteral("%1").arg(c.DocNumber, 5, 10, QLatin1Char('0')), W - 5);
    l << QStringLiteral("Дата Время") + pad(c.DocDate.toString(QStringLiteral("dd.MM.yy HH:mm")), W - 10);
    return l;
}

bool TPrinterFR::PrintNonFiscalCheck(TCheck &aCheck, TNonFiscalChequeType ChequeType, const QString &)
{
    if (FRSharedMode)
        Connect();
    // Names and other data of the receipt never become QR codes.
    const bool ok = PrintLines(CheckLines(aCheck, ChequeType), true);
    if (FRSharedMode)
        DisConnect();
    return ok;
}

bool TPrinterFR::PrintString(const QString &aString, bool)
{
    return PrintLines(aString.split('\n'), false);
}

bool TPrinterFR::PrintLines(const QStringList &body, bool textOnly)
{
    struct Line {
        QString text;
        bool qr;
    };
    std::vector<Line> lines;
    auto add = [&lines](const QString &block, bool mayHoldQR) {
        for (QString s : block.split('\n')) {
            if (s.endsWith('\r'))
                s.chop(1);
            lines.push_back({s, mayHoldQR && s.startsWith(QRPrefix)});
        }
    };
    if (!FRParams.CheckHeaderText.isEmpty())
        add(FRParams.CheckHeaderText, true);
    for (const QString &s : body)
        add(s, !textOnly);
    if (!FRParams.CheckFooterText.isEmpty())
        add(FRParams.CheckFooterText, true);

    IPrinterProvider *provider = PrinterProvider();
    std::unique_ptr<QPagedPaintDevice> device = provider ? provider->Open(FRParams.PrinterName) : nullptr;
    if (!device) {
        m_lastError = QStringLiteral("Нет принтера для печати");
        return false;
    }
    QPainter painter;
    if (!painter.begin(device.get())) {
        m_lastError = QStringLiteral("Не удалось начать печать на принтере %1").arg(FRParams.PrinterName);
        return false;
    }
    QFont font(FRParams.FontName);
    font.setPixelSize(qMax(1, FRParams.FontSize));   // canvas units of the page
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    const QRect page = painter.viewport();
    const int width = qMax(1, FRParams.RibbonWidth);
    int y = 0;
    bool ok = true;
    for (const Line &line : lines) {
        if (!provider->Printing(*device)) {
            ok = false;
            break;
        }
        if (line.qr) {
            const QRectF square(0, y, FRParams.QRSize, FRParams.QRSize);
            TReportBarcode::Draw(painter, square, QStringLiteral("QR"), line.text.mid(4), false, font);
            y += FRParams.QRSize;
            continue;
        }
        QString rest = line.text;
        do {
            const QString piece = rest.left(width);
            rest = rest.mid(width);
            painter.drawText(QRect(0, y, page.width(), page.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                             piece);
            y += FRParams.FontSize + 5;
        } while (!rest.isEmpty());
    }
    if (!painter.end())
        ok = false;
    if (!ok)
        m_lastError = QStringLiteral("Печать на принтере прервана");
    return ok;
}

void TPrinterFR::ShowProperties() {}
void TPrinterFR::X() {}

void TPrinterFR::Z()
{
    AdvanceVirtualShift();
}

void TPrinterFR::CashInCome(Currency) {}
void TPrinterFR::CashOutCome(Currency) {}
QString TPrinterFR::GetLastError() { return m_lastError; }
bool TPrinterFR::OpenSession() { return true; }
bool TPrinterFR::NewDocument() { return true; }

void TPrinterFR::PrintOFDStatus()
{
    if (FRSharedMode) {
        Connect();
        DisConnect();
    }
}

void TPrinterFR::Beep() {}
void TPrinterFR::OpenDrawer() {}
bool TPrinterFR::PrintHeader() { return true; }
void TPrinterFR::CutPaper() {}
void TPrinterFR::Connect() { fConnected = true; }
void TPrinterFR::DisConnect() { fConnected = false; }
