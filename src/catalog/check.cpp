/*
 * Keeps a receipt's rows, payments and header fields and works out its totals from them. A deleted
 * row is only marked and stays in Rows, so the totals and the Have... questions skip marked rows,
 * while positions in Rows never shift. Discount and payment mode live both in the receipt and in
 * its rows: the setters pass a new value on to the rows present, and AddRow gives it to a row that
 * comes later. Payments are copied apart from the header: Assign takes the fields and
 * AssignPayList then shares this receipt's own sum out by another's methods, so the rows must be
 * in place before it.
 */
#include "catalog/check.h"

#include "catalog/kassaxmldatamodule.h"

#include "catalog/receiptmath.h"

#include <algorithm>

using namespace ReceiptMath;

QString CheckTypeDisplayName(TCheckType Type)
{
    // There is no default branch, so a compiler can warn of a new type left out here; a value
    // outside the enum gets an empty string.
    switch (Type) {
    case ctSale: return QStringLiteral("Продажа");
    case ctReturn: return QStringLiteral("Возврат продажи");
    case ctOpenBottle: return QStringLiteral("Вскрытие тары");
    case ctOpenSession: return QStringLiteral("Открытие смены");
    case ctCloseSession: return QStringLiteral("Закрытие смены");
    case ctBuy: return QStringLiteral("Покупка");
    case ctReturnBuy: return QStringLiteral("Возврат покупки");
    case ctCorrectSale: return QStringLiteral("Коррекция прихода");
    case ctCorrectSaleReturn: return QStringLiteral("Коррекция возврата прихода");
    case ctCorrectBuy: return QStringLiteral("Коррекция расхода");
    case ctCorrectBuyReturn: return QStringLiteral("Коррекция возврата расхода");
    }
    return QString();
}

TCheck::TCheck() = default;

void TCheck::Clear()
{
    Status = csNew;
    ID.clear();
    TaskID.clear();
    SendedEGAIS = false;
    Print = true;
    ClientContact.clear();
    QRPrinted = false;
    FRPrinted = false;
    PrintIntent = false;
    Effects = 0;
    EGAISState = egaisAnswered;
    CheckType = ctSale;
    // -1 is also what GetRowsSNO answers for a receipt with no rows.
    SNO = -1;
    // Goes through the setter, so rows still held and not deleted get mode 4 too.
    SetPaymentMode(4);
    ContragentName.clear();
    ContragentINN.clear();
    DiscountProc = 0;
    Card.Clear();
    CardNumber.clear();
    PayList.ClearPay(true);
}

// Copies header fields only. Rows, PayList, Card, ID and TaskID stay the receiver's own, so a full
// copy needs more steps after this one.
void TCheck::Assign(const TCheck &Source)
{
    if (&Source == this)
        return;
    FRSerialNumber = Source.FRSerialNumber;
    FNSerialNumber = Source.FNSerialNumber;
    CorrectionType = Source.CorrectionType;
    CorrectionText = Source.CorrectionText;
    CorrectionDocNumber = Source.CorrectionDocNumber;
    CorrectionDocDate = Source.CorrectionDocDate;
    ParentCheckCod = Source.ParentCheckCod;
    ParentCheckSumma = Source.ParentCheckSumma;
    ParentCheckSmena = Source.ParentCheckSmena;
    Response = Source.Response;
    sign = Source.sign;
    FSRARID = Source.FSRARID;
    DocNumber = Source.DocNumber;
    FDNumber = Source.FDNumber;
    DiscountProc = Source.DiscountProc;
    DiscountType = Source.DiscountType;
    AuthCode = Source.AuthCode;
    FRPrinted = Source.FRPrinted;
    RRN = Source.RRN;
    SendedEGAIS = Source.SendedEGAIS;
    Print = Source.Print;
    Status = Source.Status;
    Kassir = Source.Kassir;
    EGAISState = Source.EGAISState;
    KassirINN = Source.KassirINN;
    CheckType = Source.CheckType;
    FRNumber = Source.FRNumber;
    ClientContact = Source.ClientContact;
    Smena = Source.Smena;
    url = Source.url;
    DocDate = Source.DocDate;
    XML = Source.XML;
    QRPrinted = Source.QRPrinted;
    SNO = Source.SNO;
    OrderNumber = Source.OrderNumber;
    CardNumber = Source.CardNumber;
    // Set directly and not by SetPaymentMode, so rows already in this receipt keep the mode they
    // have.
    fPaymentMode = Source.fPaymentMode;
    ContragentName = Source.ContragentName;
    ContragentINN = Source.ContragentINN;
    ContragentCod = Source.ContragentCod;
    QRCode = Source.QRCode;
    Ofline = Source.Ofline;
}

// On true the receipt owns the row and will delete it; on false, for null or a row already held,
// nothing is taken over.
bool TCheck::AddRow(TCheckRow *Row)
{
    if (!Row)
        return false;
    // Holding the same pointer twice would delete it twice. Deleted rows are compared too, so
    // adding one again does not bring it back.
    for (const auto &r : Rows)
        if (r.get() == Row)
            return false;
    Rows.emplace_back(Row);
    // Counted from 1 with deleted rows included: after two rows, one of them deleted, the next
    // gets 3, so no number is given twice.
    Row->Order = int(Rows.size());
    Row->PaymentMode = fPaymentMode;
    // A row that comes with a percent or a sum of its own keeps it; only a row with neither takes
    // the receipt's percent.
    if (Row->DiscountProc() == 0 && Row->DiscountSumma().isZero())
        Row->SetDiscountProc(DiscountProc);
    return true;
}

bool TCheck::DeleteRow(TCheckRow *Row)
{
    for (const auto &r : Rows)
        if (r.get() == Row) {
            // The object stays alive, so pointers to the row held elsewhere remain valid.
            Row->Deleted = true;
            return true;
        }
    return false;
}

// Index is a position in Rows with the deleted ones counted, whereas GetRow counts only the rows
// not deleted. An index out of range does nothing.
void TCheck::DeleteRow(int Index)
{
    if (Index >= 0 && Index < int(Rows.size()))
        Rows[size_t(Index)]->Deleted = true;
}

TCheckRow *TCheck::GetRow(int N) const
{
    if (N < 0)
        return nullptr;
    // N is used up by the rows not deleted. With A, deleted B and C, GetRow(1) passes A, skips B
    // and returns C; GetRow(2) finds nothing and returns null. Valid numbers run from 0 to
    // RowsCount() - 1.
    for (const auto &r : Rows) {
        if (r->Deleted)
            continue;
        if (N == 0)
            return r.get();
        --N;
    }
    return nullptr;
}

int TCheck::RowsCount() const
{
    return int(std::count_if(Rows.begin(), Rows.end(), [](const auto &r) { return !r->Deleted; }));
}

namespace {

// The one place where the questions below skip deleted rows; with no rows left each of them
// answers false.
template <typename Pred> bool anyRow(const std::vector<std::unique_ptr<TCheckRow>> &rows, Pred pred)
{
    return std::any_of(rows.begin(), rows.end(), [&](const auto &r) { return !r->Deleted && pred(*r); });
}

} // namespace

bool TCheck::isAMPresent(const QString &AM) const
{
    return anyRow(Rows, [&](const TCheckRow &r) { return r.AM == AM; });
}

bool TCheck::HaveMarked() const
{
    return anyRow(Rows, [](const TCheckRow &r) {
        return r.Product.ProductType() == ptNotAlcohol && r.Product.MarkedType() != mtNotMarked;
    });
}

bool TCheck::HaveAMProducts() const
{
    return anyRow(Rows, [](const TCheckRow &r) { return r.Product.ProductType() == ptAlcohol && !r.Product.Weight; });
}

// Not the opposite of HaveAMProducts: an alcohol row with Weight set counts in neither, and a
// receipt with mixed rows can answer true to both.
bool TCheck::HaveNotAMProducts() const
{
    return anyRow(Rows, [](const TCheckRow &r) { return r.Product.ProductType() != ptAlcohol; });
}

// Goes by the product's fNotAlc flag and not by ProductType, so its answer need not match the two
// questions above.
bool TCheck::HaveAlcohol() const
{
    return anyRow(Rows, [](const TCheckRow &r) { return !r.Product.fNotAlc; });
}

bool TCheck::HaveBeer() const
{
    return anyRow(Rows, [](const TCheckRow &r) { return r.Product.ProductType() == ptBeer; });
}

bool TCheck::HaveNonSummaRows() const
{
    // Only product code -1 is left out; a row with code 0 still counts.
    return anyRow(Rows, [](const TCheckRow &r) { return r.Product.Cod != -1; });
}

void TCheck::SetDiscount(double Proc)
{
    // A percent over 100 is ignored whole: the receipt and its rows keep the discount they had.
    if (Proc > 100)
        return;
    DiscountProc = Proc;
    for (const auto &r : Rows) {
        if (r->Deleted)
            continue;
        if (r->AdmitsDiscount())
            r->SetDiscountProc(Proc);
        // Rows that admit no discount keep their percent but get the type all the same. The
        // receipt's DiscountType has to be set before this call to reach them.
        r->DiscountType = DiscountType;
    }
}

int TCheck::GetRowsSNO() const
{
    // The first row not deleted speaks for the whole receipt; the others are not compared with it.
    const TCheckRow *r = GetRow(0);
    return r ? r->Product.SNO : -1;
}

void TCheck::SetPaymentMode(int Value)
{
    fPaymentMode = Value;
    for (const auto &r : Rows)
        if (!r->Deleted)
            r->PaymentMode = Value;
}

Currency TCheck::Summa() const
{
    Ext total = 0;
    for (const auto &r : Rows)
        if (!r->Deleted)
            total += X(r->Summa());
    // R2 is applied once, to the whole total kept in Ext, while FullSumma applies it row by row,
    // so the two need not agree to the last digit even with no discounts.
    return C(R2(total));
}

Currency TCheck::FullSumma() const
{
    Currency total;
    for (const auto &r : Rows)
        if (!r->Deleted)
            total += C(R2(X(C(X(r->Price()) * Ext(r->Quantity())))));
    return total;
}

Currency TCheck::DiscountSumma() const
{
    Currency total;
    for (const auto &r : Rows)
        if (!r->Deleted)
            total += r->DiscountSumma();
    return total;
}

Currency TCheck::NalogSumma() const
{
    Currency total;
    for (const auto &r : Rows)
        if (!r->Deleted)
            total += r->NalogSumma();
    return total;
}

double TCheck::Quantity() const
{
    double total = 0;
    for (const auto &r : Rows)
        if (!r->Deleted)
            total += r->Quantity();
    return total;
}

bool TCheck::Paid() const
{
    // One paid entry is enough; the rest of the list may still be unpaid.
    for (const auto &p : PayList)
        if (p->Paid)
            return true;
    return false;
}

int TCheck::PayMethod() const
{
    // The stored oldPayMethod answers only for an empty list. Otherwise the first entry with a sum
    // above zero decides, and a list of zero sums gives 0.
    if (PayList.isEmpty())
        return oldPayMethod;
    for (const auto &p : PayList)
        if (p->Summa > Currency())
            return p->PayMethod;
    return 0;
}

void TCheck::AssignPayList(const TPayList &Source)
{
    // This list is cleared before Source is read, so Source must not be this receipt's own
    // PayList.
    PayList.ClearPay(false);
    const Currency total = Summa();
    if (Source.isEmpty()) {
        // With no source entries the whole sum is taken as cash, and a zero receipt gets no entry
        // at all.
        if (total > Currency())
            PayList.AddPay(PayMethodCash, total, -1);
        return;
    }
    const TPay &first = *Source[0];
    const Currency sourceTotal = Source.Summa();
    if (sourceTotal <= Currency()) {
        // Nothing to share by: the whole sum goes to the first method.
        PayList.AddPay(first.PayMethod, total, first.PinPadNumber);
        return;
    }
    // Each part is a proportion of what is left over the entries still to
    // come, so the parts never add up to more than the receipt.
    Currency left = total;
    Currency sourceLeft = sourceTotal;
    // For a receipt of 50 and source entries of 60 and 40, the last goes first: 50 * 40 / 100 =
    // 20, leaving 30 of the receipt and 60 of the source. The first entry then gets 30 * 60 / 60 =
    // 30, all that is left.
    for (int i = Source.Count() - 1; i >= 0; --i) {
        const TPay &s = *Source[i];
        Currency part;
        if (sourceLeft > Currency() && left > Currency())
            part = C(R2(X(left) * X(s.Summa) / X(sourceLeft)));
        // A negative source entry would make a negative part; it becomes zero here, so left never
        // grows.
        part = std::clamp(part, Currency(), left);
        PayList.AddPay(s.PayMethod, part, s.PinPadNumber);
        // A part of an approved bank payment stays approved, with its reference.
        if (s.Paid && part > Currency())
            PayList.SetPayed(s.PayMethod, part, s.PinPadNumber, s.RRN, s.AuthCode, s.SlipCheque);
        left -= part;
        sourceLeft -= s.Summa;
    }
    if (left > Currency())
        PayList.AddPay(first.PayMethod, left, first.PinPadNumber);
}

// Each source entry is taken off one entry here, the last with the same method; PinPadNumber is
// not compared, and a method not in this list is passed over.
void TCheck::MinusPay(const TPayList &Source)
{
    for (int i = Source.Count() - 1; i >= 0; --i) {
        const TPay &s = *Source[i];
        for (int j = PayList.Count() - 1; j >= 0; --j) {
            TPay &p = *PayList[j];
            if (p.PayMethod != s.PayMethod)
                continue;
            p.Summa -= s.Summa;
            // The sum stops at zero and the excess is not moved to another entry: 30 less 50
            // leaves 0, and the other 20 is dropped.
            if (p.Summa < Currency())
                p.Summa = Currency();
            break;
        }
    }
}

void SetCheckSNO(TCheck &Check, int8_t Value)
{
    Check.SNO = Value;
}

bool TCheck::GetResponseError(QString &Text) const
{
    // No response yet counts as no error, and Text is left untouched.
    if (Response.isEmpty())
        return false;
    return TKassaXMLDataModule::ParseResporseError(Response, Text);
}
