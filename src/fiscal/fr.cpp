/*
 * Provides the behaviour of a register without a device, plus the receipt handling that drivers
 * share. NewCheck replaces the bare check made by the constructor with one stamped from FRParams
 * and Status, so the status should be current before it runs. Cancelling and laying off set the
 * check's status first and then go through SaveCheck, which passes the check to whatever store
 * CheckStore() returns. Row splitting works on copies and leaves the source rows untouched.
 */
#include "fiscal/fr.h"

#include "core/datetimeutils.h"
#include "catalog/receiptmath.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "fiscal/checkstore.h"

#include <cmath>

TFR::TFR(int FRNum)
{
    // FRNumber is assigned after the load, so it holds the requested number whatever the loaded
    // parameters contain.
    Options->LoadFrParams(FRNum, FRParams);
    FRParams.FRNumber = FRNum;
    FRSharedMode = Options->FRSharedMode();
    Check = std::make_unique<TCheck>();
}

TFR::~TFR() = default;

void TFR::CashierLogin(const QString &) {}

void TFR::SetBaseStatus()
{
    // INN, the SNO registrations, FNExpireDate and FRSerial are not reset here, so values filled
    // in earlier survive.
    Status.isFiscal = false;
    Status.isFNPresent = true;
    Status.is24hoursOver = false;
    Status.CoverOpened = false;
    Status.OutOfPaper = false;
    Status.PrinterConnectionFailed = false;
    Status.PrinterMechanismError = false;
    Status.PrinterCutMechanismError = false;
    Status.PrinterOverheatError = false;
    Status.isOFDofline = false;
    Status.SessionOpened = true;
    Status.SessionNumber = 1;
    Status.CheckNumber = 1;
    Status.OFDNonSendedDocs = 0;
    Status.KKMDateTime = DateTimeUtils::Now();
}

void TFR::UpdateFRStatus(bool)
{
    SetBaseStatus();
}

bool TFR::PrintCheck(TCheck &aCheck)
{
    if (aCheck.SNO == -1)
        SetCheckSNO(aCheck, FRParams.SNO);
    return true;
}

bool TFR::PrintQR(bool noQR)
{
    // Goes through the virtual two-argument overload, so a driver that overrides that one also
    // serves this call.
    return PrintQR(*Check, noQR);
}

bool TFR::PrintQR(TCheck &, bool) { return false; }
bool TFR::PrintNonFiscalCheck(TCheck &, TNonFiscalChequeType, const QString &) { return true; }
bool TFR::PrintString(const QString &, bool) { return true; }
void TFR::ShowProperties() {}
void TFR::X() {}
void TFR::Z() {}
void TFR::CashInCome(Currency) {}
void TFR::CashOutCome(Currency) {}
QString TFR::GetLastError() { return QString(); }
bool TFR::OpenSession() { return true; }
bool TFR::NewDocument() { return true; }
void TFR::PrintOFDStatus() {}
void TFR::Beep() {}
void TFR::OpenDrawer() {}
bool TFR::PrintHeader() { return true; }
void TFR::CutPaper() {}
void TFR::Connect() {}
void TFR::DisConnect() {}
void TFR::PrintTaxReport() {}
void TFR::PrintDepartmentReport() {}
void TFR::PrintCashierReport() {}
void TFR::PrintOFDExchangeStatus() {}
bool TFR::ContinuePrint() { return true; }
bool TFR::SendCRPT(TCheck &, bool, QString &) { return true; }
QString TFR::GetDeviceInfo(QStringList &) { return QString(); }

void TFR::NewCheck()
{
    // The old check is destroyed here: pointers to it or its rows dangle afterwards. Serial
    // numbers are copied, so a later status update does not reach this check.
    Check = std::make_unique<TCheck>();
    Check->KassaNumber = Options->KassaNumber();
    Check->FRNumber = FRParams.FRNumber;
    Check->FRSerial = Status.FRSerial;
    Check->FRSerialNumber = Status.FRSerial.FRSerialNumber;
    Check->FNSerialNumber = Status.FRSerial.FNSerialNumber;
}

void TFR::CancelCheck()
{
    Check->Status = csCanceled;
    SaveCheck(false);
}

void TFR::LayOffCheck()
{
    Check->Status = csLayOff;
    SaveCheck(false);
}

bool TFR::SaveCheck(bool onLyStatus, TCheck *aCheck)
{
    TCheck &c = aCheck ? *aCheck : *Check;
    ICheckStore *store = CheckStore();
    if (!store) {
        Log().Error(QStringLiteral("Чек не сохранён: хранилище чеков не подключено"), QStringLiteral("SaveCheck"));
        return false;
    }
    return store->SaveCheck(c, onLyStatus);
}

bool TFR::SaveCheckRow(TCheckRow &row)
{
    ICheckStore *store = CheckStore();
    if (!store) {
        Log().Error(QStringLiteral("Чек не сохранён: хранилище чеков не подключено"), QStringLiteral("SaveCheck"));
        return false;
    }
    return store->SaveCheckRow(*Check, row);
}

bool TFR::isMultiSNOCheck() const
{
    // A check with its own tax system overrides its rows. Otherwise rows at -1 count as the
    // register's default: with FRParams.SNO = 0, rows at -1 and 0 agree, while -1 and 2 make the
    // check mixed.
    if (Check->SNO != -1)
        return false;
    if (Check->RowsCount() < 2)
        return false;
    bool first = true;
    int reference = -1;
    for (const auto &r : Check->Rows) {
        if (r->Deleted)
            continue;
        int sno = r->Product.SNO;
        if (sno == -1)
            sno = FRParams.SNO;
        if (first) {
            reference = sno;
            first = false;
        } else if (sno != reference) {
            return true;
        }
    }
    return false;
}

bool TFR::isNDSCheck(const TCheck &aCheck) const
{
    if (aCheck.SNO == 0 || aCheck.SNO == 4)
        return true;
    return aCheck.SNO == -1 && (Status.isRegisteredToSNO(0) || Status.isRegisteredToSNO(4));
}

namespace {

std::unique_ptr<TCheckRow> copyRow(const TCheckRow &r)
{
    auto c = std::make_unique<TCheckRow>();
    c->Assign(r);
    return c;
}

bool SplitCheckRow(const TCheckRow &R, std::vector<std::unique_ptr<TCheckRow>> &Output)
{
    using namespace ReceiptMath;
    // The error left by rounding the discounted price, in hundredths. For example, a row sum of
    // 100.00 with quantity 3 at 33.33 gives 100.00 - 99.99 = 0.01, so k = 1 and the row becomes
    // quantities 2 and 1.
    const Currency d = R.Summa() - C(R2(Ext(R.Quantity()) * X(R.DiscountPrice())));
    const long long k = std::llabs(static_cast<long long>(std::trunc(X(d) * 100)));
    if (R.DiscountSumma() == Currency() || k == 0) {
        Output.push_back(copyRow(R));
        return false;
    }
    auto c1 = copyRow(R);
    TCheckRow *C1 = c1.get();
    Output.push_back(std::move(c1));
    // With no more units than hundredths to correct, nothing would remain for the first part, so
    // the row stays whole.
    if (R.Quantity() <= double(k))
        return false;
    C1->SetQuantity(R.Quantity() - double(k));
    auto C2 = copyRow(R);
    C2->SetQuantity(R.Quantity() - C1->Quantity());
    C2->SetDiscountSumma(R.DiscountSumma() - C1->DiscountSumma());
    // The second part may still be off by a rounding error. Its quantity is k, smaller than the
    // row's, so the recursion ends.
    SplitCheckRow(*C2, Output);
    return true;
}

} // namespace

bool TFR::SplitCheckRows(const std::vector<std::unique_ptr<TCheckRow>> &Rows,
                         std::vector<std::unique_ptr<TCheckRow>> &Output)
{
    bool split = false;
    for (const auto &r : Rows) {
        if (r->Deleted)
            continue;
        if (SplitCheckRow(*r, Output))
            split = true;
    }
    return split;
}

QString TFR::PadINN(const QString &INN)
{
    // Pads on the right: ten characters get two trailing spaces, and an empty INN becomes twelve
    // spaces.
    return INN.size() <= 11 ? INN.leftJustified(12, ' ') : INN;
}
