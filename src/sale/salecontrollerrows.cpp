// Scanned input and receipt rows.
#include "sale/salecontroller.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/userrights.h"
#include "core/datetimeutils.h"
#include "core/db/openworkscope.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/utils.h"
#include "sale/saleports.h"
#include "sale/saleui.h"

#include <cmath>

namespace {

// FormatFloat with '#' digits after the point: trailing zeros dropped;
// leadingZero false gives ".5" for 0.5, as "##.##" does.
QString formatHash(double v, int decimals, bool leadingZero)
{
    // With two decimals 12.50 gives "12.5" and 3.00 gives "3".
    QString s = QString::number(v, 'f', decimals);
    // Zeros are cut only behind a point; without this test "100", printed with no decimals, would
    // shrink to "1".
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (!leadingZero) {
        // Zero becomes an empty string in this form, and -0.5 becomes "-.5".
        if (s == QLatin1String("0"))
            return QString();
        if (s.startsWith(QLatin1String("0.")))
            s.remove(0, 1);
        else if (s.startsWith(QLatin1String("-0.")))
            s.remove(1, 1);
    }
    return s;
}

// The tolerance absorbs rounding of doubles: a quantity off a whole number by 1e-10 still counts
// as whole, while 1.5 does not.
bool isFraction(double q)
{
    return std::fabs(q - std::round(q)) > 1e-9;
}

} // namespace

// Falls back to ctSale when there is no register, so callers need no test of their own.
TCheckType TSaleController::saleType() const
{
    return FRList && FRList->Count() > 0 ? FRList->CheckType() : ctSale;
}

// Besides showing the text, it restarts the idle time and ends the hold on an earlier message.
// Beep and dialog come last, so the line is already set while a dialog waits.
void TSaleController::ShowInfoMessage(const QString &Text, bool Beep, bool Dialog)
{
    Log().Info(Text, QStringLiteral("ShowInfoMessage"));
    m_infoHeld = false;
    LastActivity = DateTimeUtils::Now();
    m_ui.ShowInfoLine(Text);
    if (Beep)
        m_ui.Beep(300, 600);
    if (Dialog)
        m_ui.ShowMessageDialog(Text);
}

// A held message stays on screen: the usual prompt for the next goods must not cover it.
void TSaleController::ShowNewRowMessage()
{
    if (m_infoHeld)
        return;
    ShowInfoMessage(Options->CanAddSumma() ? QStringLiteral("Считайте штрихкод или введите цену")
                                           : QStringLiteral("Считайте штрихкод или марку"));
}

// Reports refusal by throwing, so it has to run before anything in the receipt is changed. In
// ProcessInputData the exception ends in the common error dialog.
void TSaleController::CheckEditAllowed()
{
    if (!FRList)
        throw std::runtime_error("Кассовые операции недоступны!");
    if (FRList->isReadOnly())
        throw std::runtime_error(
            "Чек пробит или отправлен в ЕГАИС!\r\nНельзя редактировать чек. Закройте или отмените его");
    // A receipt taken back from the deferred ones needs a right of its own to be edited, even
    // though it is open again.
    if (FRList->FromLayOff() && !UserHasRight(&TUser::LayOffEdit))
        throw std::runtime_error(
            "Чек ранее был отложен!\r\nВам запрещено редактировать чек. Закройте или отмените его");
}

void TSaleController::ShowOnTablo(const QString &Text)
{
    if (Options->UseTablo())
        m_ui.ShowTabloText(Text);
}

// Drops whatever was being entered and begins an empty input row, first replacing a closed receipt
// by a new one.
void TSaleController::NewRow()
{
    if (FRList && FRList->Closed)
        NewCheck(false, 0);
    m_ui.ShowRowsTab();
    LastActivity = DateTimeUtils::Now();
    Row = std::make_unique<TCheckRow>();
    // Must go together with the old row: if it stayed set, AddRow would write the next goods over
    // the row edited before.
    m_editedRow = nullptr;
    ShowNewRowMessage();
    m_ui.SetButtons();
    m_ui.ShowCheckInfo();
}

// Leaves no input row at all; ProcessInputData creates one when the next code arrives.
void TSaleController::CancelRow()
{
    Row.reset();
    m_editedRow = nullptr;
    ShowInfoMessage(QStringLiteral("Ввод товара отменен"));
}

// Entry point for the scanner: the text is taken as a code and never as a price, and a price may
// be asked for.
void TSaleController::onReceiveData(const QString &Code)
{
    ProcessInputData(Code, true, true, false, m_ui.FramesTabShown());
}

// Cleans the input, tells its kind, fills the row and adds it. Where a price, a mark or a quantity
// is still missing, it opens the matching frame and returns with Row kept, so the next input
// continues the same goods.
void TSaleController::ProcessInputData(QString Text, bool AskPrice, bool AsCode, bool ForceLookup, bool FrameOpen)
{
    // No input reaches a sale that does not exist (start-up failed or closing).
    if (blockInput || !FRList)
        return;
    CashierActed();
    try {
        if (FRList->Closed && !NewCheck(false, 0))
            return;
        if (!Row)
            Row = std::make_unique<TCheckRow>();
        // Scanner line ends and spaces would spoil both the comparison with the row's barcode and
        // the reading of a price; "1 500" is read as 1500.
        Text.remove(QLatin1Char('\r'));
        Text.remove(QLatin1Char('\n'));
        Text.remove(QChar(0));
        Text.remove(QLatin1Char(' '));
        m_ui.HideServiceMenu();
        ScanContext C;
        C.CodeKind = GetBarcodeType(Text);
        // Goods waiting in the input row (a card just made, a receipt row
        // being edited) are never sold under another code: a code that is not
        // the row's own starts a row of its own. A mark still completes the row.
        if (Row->Product.Cod != 0 && C.CodeKind != btAM && C.CodeKind != btMark && C.CodeKind != btTobaco
            && Text != Row->Barcode && Text != Row->AM) {
            Row = std::make_unique<TCheckRow>();
            m_editedRow = nullptr;
        }
        if (C.CodeKind == btAM)
            AsCode = false;
        ShowInfoMessage(QStringLiteral("Считан код: ") + Text);
        Currency amount;
        const bool isAmount = TryStrToCurrAnySep(Text, amount);
        // Unknown text that is no number can only be a code, so it goes to the barcode lookup.
        // Typed "150" stays a price unless the caller asked for a code.
        if (C.CodeKind == btUnknown && !AsCode && !isAmount)
            AsCode = true;
        C.Code = Text;
        C.ByPrice = ForceLookup;
        C.FromFramesTab = FrameOpen;
        const TCheckType type = saleType();

        if (C.CodeKind != btUnknown || AsCode || ForceLookup) {
            bool ready = false;
            // A handler returning false ends the input here without adding a row.
            switch (C.CodeKind) {
            case btAM: ready = ProcessAlcoMark(C); break;
            case btTobaco: ready = ProcessTobaccoMarkCode(C); break;
            case btMark: ready = ProcessMarkCode(C); break;
            default: ready = ProcessBarcode(C); break;
            }
            if (ready) {
                TProduct &p = Row->Product;
                const bool egais = Options->UseEGAIS();
                // Piece goods cannot keep a fraction left in the row: 0.35 becomes 1.
                if (Options->CheckWeightQuantity() && p.Cod > 0 && !p.Weight && isFraction(Row->Quantity()))
                    Row->SetQuantity(1);
                // Each bottle has a mark of its own, so the row holds exactly one; in an opening
                // receipt this holds for weighed alcohol as well.
                if (egais && p.ProductType() == ptAlcohol && (type == ctOpenBottle || !p.Weight))
                    Row->SetQuantity(1);
                // Without a price the row cannot be sold, so it is opened for entry, unless the
                // goods are meant to cost nothing.
                if ((Options->CanAddNewProduct() || Options->CanEditPrice()) && Row->Price().isZero() && !p.ZeroPrice) {
                    m_ui.ShowRowInfo(p.FreePrice);
                    return;
                }
                if (AskPrice && ((Options->AlwaisEnterPrice() && Options->CanEditPrice()) || p.FreePrice)) {
                    m_ui.ShowRowInfo(p.FreePrice);
                    return;
                }
                // For weighed beer being opened, a quantity of exactly 1 is replaced by the
                // container's own: with OpenBottleQuantity 30 the row gets 30.
                if (type == ctOpenBottle && p.itsBeer() && p.Weight && Row->Quantity() == 1 && p.OpenBottleQuantity > 0)
                    Row->SetQuantity(p.OpenBottleQuantity);
                // In bar mode a scanned excise mark records an opening and adds nothing to the
                // sale. When piece alcohol needs its mark, a scan made from the frame completes
                // the row instead.
                if (C.CodeKind == btAM && !Row->AM.isEmpty() && Options->UseOpenBottle() && Options->OpenBottleWithAM()
                    && type != ctOpenBottle && (!Options->OpenBottleNeedAMForPieceAlc() || !FrameOpen)) {
                    registerOpenBottle();
                    return;
                }
                // Returns with the goods waiting in Row; the scanned mark then comes back through
                // this method and completes it.
                if (egais && p.ProductType() == ptAlcohol && (!p.Weight || type == ctOpenBottle) && Row->AM.isEmpty()
                    && (!Options->UseOpenBottle() || type == ctOpenBottle || Options->OpenBottleNeedAMForPieceAlc())) {
                    ShowAlcoMarkFrame(QStringLiteral("Считайте марку с бутылки"));
                    return;
                }
                if (p.MarkedType() != mtNotMarked && Row->AM.isEmpty() && !Row->WithoutAM && type != ctOpenBottle) {
                    ShowMarkFrame(QStringLiteral("Считайте марку"));
                    return;
                }
                if (!ValidateRowForSale(*Row, type, true, true)) {
                    NewRow();
                    return;
                }
                // Comes before AddRow, which may hand Row over to the receipt or drop it, after
                // which its product can no longer be reached here.
                storeNewOrChangedProduct();
                AddRow(Row.get(), C.AskQuantity);
            }
        } else if (type == ctOpenBottle || !Options->CanAddSumma()) {
            ShowInfoMessage(QStringLiteral("Считан некорректный штрихкод: ") + Text, true, true);
        } else {
            // Rounded to kopecks before the limit is tested, so 99.999 is compared as 100.00. A
            // limit of 0 means none, and an amount of zero adds nothing.
            amount = amount.round2();
            const Currency max = Options->KassaMaxSumm();
            if (max > Currency() && amount > max) {
                ShowInfoMessage(QStringLiteral("Цена товара превышает максимальную сумму по чеку"), true, true);
                NewRow();
            } else if (amount > Currency()) {
                Row->SetPrice(amount);
                // Marks a bare sum that is not catalogue goods. sameProductRow ignores it, so two
                // sums of 100 stay two rows, and storeNewOrChangedProduct does not save it.
                Row->Product.Cod = -1;
                Row->Product.SetProductType(ptNotAlcohol);
                Row->Product.ShortName = Options->SummaTowarName();
                Row->Product.FullName = Row->Product.ShortName;
                Row->ProductName = Row->Product.ShortName;
                Row->Product.Nalog = Options->DefaultNalog();
                Row->Nalog = Row->Product.Nalog;
                Row->Product.Department = Options->DefaultDepartment();
                Row->Department = Row->Product.Department;
                // A quantity set beforehand is kept: 3 entered first and then the price 100 make a
                // row of 3 by 100.
                if (Row->Quantity() <= 0)
                    Row->SetQuantity(1);
                AddRow(Row.get(), true);
            }
        }
        m_ui.SetButtons();
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        Log().Error(text, QStringLiteral("KASSA"));
        m_ui.ShowMessageDialog(QStringLiteral("Ошибка обработки ввода:\r\n") + text);
        // Starts a clean row, so that goods half filled before the error are not completed by the
        // next scan.
        NewRow();
    }
}

// Writes to the catalogue in two cases: goods not stored yet, with Cod 0, and stored goods whose
// price was changed by a user allowed to do so. Otherwise the catalogue is left alone.
void TSaleController::storeNewOrChangedProduct()
{
    TProduct &p = Row->Product;
    const bool create = Options->CanAddNewProduct() && p.Cod == 0 && UserHasRight(&TUser::addProduct);
    bool priceChanged = false;
    if (!create && p.Cod > 0 && Options->CanEditPrice() && !Options->DontSavePrice()) {
        TProduct stored;
        // The stored price is read afresh, so an unchanged price causes no save; goods that fail
        // to load are not saved either.
        priceChanged = m_kassa.LoadProduct(p.Cod, stored) && stored.Price != Row->Price();
    }
    if (!create && !priceChanged)
        return;
    const TCard *card = FRList->Card();
    // With a card of discount type 1 the row may hold the card's price, which must not become the
    // regular price of stored goods.
    if (!(p.Cod > 0 && card && card->CardType.DiscountType == 1))
        p.Price = Row->Price();
    m_kassa.SaveProduct(p, false);
}

// Records the bottle in Row as a finished one-row opening receipt with the shift and serial
// numbers of the first register. The sale in progress gets no row from it.
void TSaleController::registerOpenBottle()
{
    QString checkData;
    // A mark that fails the check was written off before; checkData then holds the shift and
    // receipt shown to the cashier.
    if (m_markArhiv && !m_markArhiv->ValidateAM(Row->AM, checkData)) {
        ShowInfoMessage(QStringLiteral("Эта марка уже была списана (смена-чек): ") + checkData, true, true);
        NewRow();
        return;
    }
    storeNewOrChangedProduct();
    if (Row->Product.Cod > 0)
        m_kassa.SaveProductAlcCodes(Row->Product);
    TFR &first = *(*FRList)[0];
    TCheck opening;
    opening.CheckType = ctOpenBottle;
    opening.Status = csDone;
    opening.DocDate = DateTimeUtils::Now();
    // Taken atomically: two openings never share a number.
    opening.DocNumber = Options->NextLastOpenBottleNumber();
    opening.Smena = first.Check->Smena;
    opening.FRSerialNumber = first.Check->FRSerialNumber;
    opening.FNSerialNumber = first.Check->FNSerialNumber;
    opening.FRSerial = first.Check->FRSerial;
    auto copy = std::make_unique<TCheckRow>();
    copy->Assign(*Row);
    copy->SetQuantity(1);
    opening.AddRow(copy.release());
    // The opening is stored before its mark enters the archive, so a failed save does not block
    // the mark for a repeated scan.
    m_kassa.SaveCheck(opening, false);
    if (m_markArhiv)
        m_markArhiv->AddCheckMarksToArhiv(opening, true);
    ShowInfoMessage(QStringLiteral("Вскрытие зафиксировано"), false, true);
    NewRow();
}

// Saves one row when given, otherwise the whole receipt. Failure is reported to the cashier here
// and returned as false; the caller still has to undo its own change in memory.
bool TSaleController::storeCheck(TFR &FR, TCheckRow *changed)
{
    try {
        // A row of an open sale need not wait for the disk: it survives a
        // crash of the program, and the print intent's full sync covers it.
        db::OpenWorkScope openWork(m_kassa.KassaDatabase);
        if (changed ? FR.SaveCheckRow(*changed) : FR.SaveCheck(false))
            return true;
        ShowInfoMessage(QStringLiteral("Ошибка добавления строки в чек"), true, true);
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        Log().Error(text, QStringLiteral("Check"));
        ShowInfoMessage(QStringLiteral("Ошибка добавления строки в чек"), true);
        m_ui.ShowMessageDialog(QStringLiteral("Ошибка добавления строки в чек\r\n") + text);
    }
    return false;
}

// Goods assigned to a register that is not in the list go to the first one, so the list must not
// be empty.
TFR *TSaleController::frForRow(const TCheckRow &aRow) const
{
    TFR *fr = FRList->GetFRonNumber(aRow.Product.GetFRNumber());
    return fr ? fr : (*FRList)[0];
}

// Looks for a live catalogue row with the same goods and the same mark. Two unmarked rows match,
// two different marks do not, and free-price goods never do, as their prices may differ.
TCheckRow *TSaleController::sameProductRow(TCheck &Check, const TCheckRow &aRow)
{
    if (aRow.Product.Cod < 1)
        return nullptr;
    for (auto &r : Check.Rows)
        if (!r->Deleted && r->Product.Cod >= 1 && !r->Product.FreePrice && r->Product.Cod == aRow.Product.Cod
            && r->AM == aRow.AM)
            return r.get();
    return nullptr;
}

// Alcohol under EGAIS keeps one row per bottle, since each has its own mark. Bar mode lifts this,
// except in an opening receipt.
bool TSaleController::mayMergeRow(const TCheckRow &aRow, TCheckType Type) const
{
    return !Options->UseEGAIS() || (Options->UseOpenBottle() && Type != ctOpenBottle)
           || aRow.Product.ProductType() != ptAlcohol;
}

// Foretells the number a row will get by the rules AddRow follows: its own if it has one, that of
// the row it would join, or the next. Deleted rows count, so after three rows, one of them
// deleted, the answer is 4.
int TSaleController::rowNumber(const TCheckRow &aRow) const
{
    if (aRow.Order > 0)
        return aRow.Order;
    // A closed sale is followed by a fresh receipt, whose first row it is.
    if (!FRList || FRList->Closed || FRList->Count() == 0)
        return 1;
    TCheck &check = *frForRow(aRow)->Check;
    if (TCheckRow *joined = sameProductRow(check, aRow); joined && mayMergeRow(aRow, saleType()))
        return joined->Order;
    return int(check.Rows.size()) + 1;
}

// Takes either the input row or one already in the receipt. The input row may be moved into the
// receipt, merged into another or freed, so a caller must not use its pointer afterwards.
void TSaleController::AddRow(TCheckRow *aRow, bool AskWeight)
{
    LastActivity = DateTimeUtils::Now();
    if (FRList->Closed)
        NewCheck(false, 0);
    Log().Info(QStringLiteral("Добавление строки в чек"), QStringLiteral("Check"));
    CheckEditAllowed();
    if (m_editedRow && aRow == Row.get()) {
        storeEditedRow();
        return;
    }
    const TCheckType type = saleType();
    TProduct &p = aRow->Product;

    bool preset = false;
    // Tare scanned first sets the quantity of what follows: two units with Tara 20 store 40, and
    // the next goods without tare take 40 and reset the preset to 0.
    if (p.Tara == 0 && setQuantityForNextRow > 0) {
        aRow->SetQuantity(setQuantityForNextRow);
        setQuantityForNextRow = 0;
        preset = true;
    } else if (p.Tara != 0 && p.ProductType() == ptNotAlcohol) {
        setQuantityForNextRow += p.Tara * aRow->Quantity();
    }
    if (AskWeight && p.Weight && !preset && Options->RequestQuantityForWeight() && aRow->Quantity() == 1
        && !(p.ProductType() == ptAlcohol && type == ctOpenBottle)) {
        // Quantity 0 makes SetQuantity ask for the weight. It then calls AddRow again with
        // AskWeight false, so the question is not repeated.
        SetQuantity(aRow, 0);
        return;
    }

    // The code read with this very bottle outranks the codes listed for the goods, of which the
    // first is used.
    const QString alcCode = !aRow->AlcCode.isEmpty() ? aRow->AlcCode : (p.AlcCodes.isEmpty() ? QString() : p.AlcCodes.first());
    if (!alcCode.isEmpty()) {
        Currency price = m_kassa.GetActionPrice(alcCode, aRow->Price());
        // Beer may have several codes, and the action may be set on any of them. They are tried in
        // order and the first price that differs from the row's wins.
        if (price == aRow->Price() && p.itsBeer()) {
            for (const QString &code : p.AlcCodes) {
                if (code == alcCode)
                    continue;
                const Currency other = m_kassa.GetActionPrice(code, aRow->Price());
                if (other != aRow->Price()) {
                    price = other;
                    break;
                }
            }
        }
        if (price != aRow->Price()) {
            aRow->SetPrice(price);
            ShowInfoMessage(QStringLiteral("На товар \"") + aRow->Name()
                            + QStringLiteral("\" применилась акционная цена!\r\n") + price.toString(2)
                            + QStringLiteral(" руб."));
        }
    }

    TFR *fr = frForRow(*aRow);
    TCheck &check = *fr->Check;
    // Compares addresses and not goods: this tells a changed row of the receipt from a new row
    // with the same goods.
    const bool alreadyIn = std::any_of(check.Rows.begin(), check.Rows.end(),
                                       [aRow](const auto &r) { return r.get() == aRow; });
    if (!alreadyIn && check.isCorrection()) {
        ShowInfoMessage(QStringLiteral("Нельзя добавить строку в чек коррекции!"), true);
        return;
    }
    TCheckRow *shown = aRow;
    bool merged = false;
    if (alreadyIn) {
        if (!storeCheck(*fr, aRow))
            return;
    } else {
        if (TCheckRow *r = sameProductRow(check, *aRow)) {
            // The earlier row takes the newest product data and price even when the rows stay
            // separate, so the same goods do not stand in one receipt at two prices.
            r->Product.Assign(p);
            r->SetPrice(aRow->Price());
            if (mayMergeRow(*aRow, type)) {
                // Kept for the way back: 2 plus 1 gives 3, and if saving fails the row returns to
                // 2.
                const double before = r->Quantity();
                r->SetQuantity(before + aRow->Quantity());
                if (!storeCheck(*fr, r)) {
                    r->SetQuantity(before);
                    NewRow();
                    return;
                }
                // The quantity now lives in the joined row, so the input row is dropped. From here
                // aRow and p no longer point to anything; only shown may be used.
                if (aRow == Row.get())
                    Row.reset();
                shown = r;
                merged = true;
            }
        }
        if (!merged) {
            // Tested for new rows alone, as joining adds none. With a limit of 50 the fiftieth row
            // is accepted and the next refused; a value below 1 means no limit.
            const int limit = Options->MaxRowsCountInCheck();
            if (limit >= 1 && check.RowsCount() >= limit) {
                ShowInfoMessage(QStringLiteral("Превышено максимальное количество строк в чеке (") + QString::number(limit)
                                    + QStringLiteral("), установленное администратором. Пробейте чек и оформите "
                                                     "этот товар отдельным чеком"),
                                true, true);
                NewRow();
                return;
            }
            // A row outside the sale is always the input row.
            if (aRow != Row.get())
                throw std::logic_error("AddRow: the row is neither the input row nor in the receipt");
            // Ownership stays here until the receipt has accepted the row, so a refusal frees it.
            // After acceptance the receipt owns it, and owned must let go or the row would be
            // freed twice.
            std::unique_ptr<TCheckRow> owned = std::move(Row);
            if (!check.AddRow(owned.get())) {
                ShowInfoMessage(QStringLiteral("Ошибка добавления строки в чек"), true);
                NewRow();
                return;
            }
            owned.release();
            if (!storeCheck(*fr, aRow)) {
                // Nothing half-added: the row leaves the receipt again.
                for (auto it = check.Rows.begin(); it != check.Rows.end(); ++it)
                    if (it->get() == aRow) {
                        // The receipt gives up ownership before its entry is erased, which leaves
                        // the delete below as the one place that frees the row.
                        it->release();
                        check.Rows.erase(it);
                        break;
                    }
                delete aRow;
                NewRow();
                return;
            }
            if (p.Name().isEmpty() && Options->UseCloudSprav() && Options->CanAddNewProduct())
                RequestProductName(*aRow);
        }
    }
    ShowInfoMessage(shown->Name() + QStringLiteral(" // Цена: ") + formatHash(shown->Price().toDouble(), 2, false));
    // The second line for the customer reads like "12.5*2 = 25.00": zeros are trimmed in price and
    // quantity but kept in the sum.
    ShowOnTablo(shown->Name() + QStringLiteral("\r\n") + formatHash(shown->Price().toDouble(), 2, true)
                + QStringLiteral("*") + formatHash(shown->Quantity(), 3, true) + QStringLiteral(" = ")
                + shown->Summa().toString(2));
    bool discountChanged;
    {
        // A save here is still open work; none when no price or discount
        // moved, as the row's own save left the receipt stored whole.
        db::OpenWorkScope openWork(m_kassa.KassaDatabase);
        discountChanged = FRList->RefreshDiscountIfChanged();
    }
    // One line is appended to the view only when nothing else on screen changed. A new discount, a
    // joined or edited row, or a view split between two registers needs the full reload.
    if (!discountChanged && !merged && !alreadyIn && !(Options->UseFR2() && Options->SplitChecksInKassaForm()))
        m_ui.AddViewRow(shown);
    else
        m_ui.ReloadCheckRows(Options->SelectNewCheckRow() ? shown : nullptr);
    NewRow();
    m_ui.SetButtons();
    m_ui.ShowCheckInfo();
}

// The remembered address may belong to a row freed since, so it is only compared with the rows
// present and never read before a match is found. A row marked deleted counts as gone.
TCheckRow *TSaleController::liveEditedRow() const
{
    if (!m_editedRow || !FRList)
        return nullptr;
    for (const auto &fr : *FRList)
        for (const auto &r : fr->Check->Rows)
            if (r.get() == m_editedRow)
                return r->Deleted ? nullptr : m_editedRow;
    return nullptr;
}

void TSaleController::EditRow(TCheckRow *aRow)
{
    if (!FRList || FRList->Closed || !aRow)
        return;
    // Editing works on a copy, so cancelling leaves the receipt as it was. m_editedRow remembers
    // where the result belongs.
    auto copy = std::make_unique<TCheckRow>();
    copy->Assign(*aRow);
    Row = std::move(copy);
    m_editedRow = aRow;
    m_ui.ShowRowInfo(false);
}

void TSaleController::storeEditedRow()
{
    // The edit goes into the row it was made on as typed: no quantity preset,
    // tare, weighing or action price of a new row, and no other row joins it.
    TCheckRow *target = liveEditedRow();
    // Forgotten at once, so none of the ways out leaves the next input tied to this row.
    m_editedRow = nullptr;
    TFR *holder = nullptr;
    // The register is found by the row itself and not by the product's register number, as the row
    // may sit in the receipt of the fallback register.
    if (target)
        for (const auto &fr : *FRList)
            for (const auto &r : fr->Check->Rows)
                if (r.get() == target)
                    holder = fr.get();
    if (!target || !holder) {
        ShowInfoMessage(QStringLiteral("Строка чека уже удалена"), true);
        NewRow();
        return;
    }
    // A full copy of the old values, put back if saving fails, so that the screen and the store
    // agree again.
    TCheckRow before;
    before.Assign(*target);
    target->Assign(*Row);
    if (!storeCheck(*holder, target)) {
        target->Assign(before);
        m_ui.ReloadCheckRows(nullptr);
        NewRow();
        return;
    }
    ShowInfoMessage(target->Name() + QStringLiteral(" // Цена: ") + formatHash(target->Price().toDouble(), 2, false));
    ShowOnTablo(target->Name() + QStringLiteral("\r\n") + formatHash(target->Price().toDouble(), 2, true)
                + QStringLiteral("*") + formatHash(target->Quantity(), 3, true) + QStringLiteral(" = ")
                + target->Summa().toString(2));
    {
        db::OpenWorkScope openWork(m_kassa.KassaDatabase);
        FRList->RefreshDiscountIfChanged();
    }
    m_ui.ReloadCheckRows(Options->SelectNewCheckRow() ? target : nullptr);
    NewRow();
    m_ui.SetButtons();
    m_ui.ShowCheckInfo();
}

// A positive quantity is applied; zero or a negative one means that it must be asked for. A null
// row stands for the input row.
void TSaleController::SetQuantity(TCheckRow *aRow, double Quantity)
{
    if (FRList->Closed)
        NewCheck(false, 0);
    CheckEditAllowed();
    TCheckRow *row = aRow ? aRow : Row.get();
    if (!row)
        return;
    const TProduct &p = row->Product;
    if (Quantity > 0) {
        // A quantity given by hand replaces one waiting from tare, which must not spill over to
        // the next goods.
        setQuantityForNextRow = 0;
        if (p.Cod != 0) {
            // Under EGAIS outside bar mode the quantity of alcohol is fixed; weighed alcohol is
            // exempt, unless the receipt is an opening.
            if (Options->UseEGAIS() && !Options->UseOpenBottle() && p.ProductType() == ptAlcohol
                && !(p.Weight && saleType() != ctOpenBottle)) {
                ShowInfoMessage(QStringLiteral("Для алкоголя с маркой кол-во только 1"), true, true);
                return;
            }
            if (Options->CheckWeightQuantity() && p.Cod > 0 && !p.Weight && isFraction(Quantity)) {
                ShowInfoMessage(QStringLiteral("Товар не весовой! Нельзя установить дробное кол-во"), true, true);
                return;
            }
            row->SetQuantity(Quantity);
            // Stores the change if the row is in the receipt and adds the row if it is the input
            // one; false prevents a new weighing.
            AddRow(row, false);
            ShowInfoMessage(QStringLiteral("Количество для выбранной строки установлено"));
        } else {
            // No goods are chosen yet, so the quantity waits in the input row for the next code or
            // price.
            Row->SetQuantity(Quantity);
            ShowInfoMessage(QStringLiteral("Количество ") + formatHash(Quantity, 3, true) + QStringLiteral(" установлено"));
        }
    } else {
        // Scales are used for weighed goods other than alcohol, and also before any goods are
        // chosen, unless the product forbids them.
        const bool scales = !p.DontUseScale && !(p.Cod != 0 && (!p.Weight || p.itsAlc()));
        GetQuantity(row, scales);
    }
    m_ui.SetButtons();
}

// Obtains a quantity from the scales or the keyboard and hands it to SetQuantity, or through
// ProcessInputData for goods the camera recognised.
void TSaleController::GetQuantity(TCheckRow *aRow, bool WithScales)
{
    if (WithScales && Options->UseScales()) {
        // Goods laid on the scales without a card may be told by the camera.
        const bool recognise = aRow && aRow == Row.get() && aRow->Product.Cod == 0 && Options->UseFoodScaner();
        int chosen = -1;
        const QString prompt = QStringLiteral("Получение веса:");
        const std::optional<double> weight = recognise ? m_ui.GetWeightWithRecognition(prompt, chosen) : m_ui.GetWeight(prompt);
        // A cancelled weighing adds and changes nothing.
        if (!weight || *weight <= 0) {
            NewRow();
            return;
        }
        TProduct picked;
        if (recognise && chosen > 0 && Row && m_kassa.LoadProduct(chosen, picked)) {
            // The goods picked are sold as if scanned, in the weight taken.
            Row->Product.Assign(picked);
            Row->Product.Cod = picked.Cod;
            FillRowFromProduct(Row->Product);
            if (Row->Barcode.isEmpty() && !picked.Barcodes.isEmpty())
                Row->Barcode = picked.Barcodes.first();
            m_kassa.LoadProductAlcCodes(Row->Product, true);
            Row->SetQuantity(*weight);
            // The text equals the row's own barcode, so ProcessInputData keeps this row with its
            // weight and still makes every check of an ordinary scan.
            ProcessInputData(Row->Barcode, true, true, false, false);
            return;
        }
        // The weight is above zero here, so SetQuantity applies it and does not come back to ask
        // again.
        SetQuantity(aRow, *weight);
        return;
    }
    const std::optional<QString> text = m_ui.InputText(QStringLiteral("Введите количество товара:"), QStringLiteral("1"));
    if (!text) {
        NewRow();
        return;
    }
    bool ok = false;
    double q = text->trimmed().toDouble(&ok);
    // A second reading takes the comma as the decimal point: "1,5" gives 1.5. Text that is still
    // no number changes nothing, while 0 makes SetQuantity ask again.
    if (!ok)
        q = QString(text->trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (ok)
        SetQuantity(aRow, q);
}

// A card works in one of two ways: a nonzero discount type switches rows to the card's price
// column, while type 0 sets a percentage for the whole receipt.
void TSaleController::SetCard(const QString &Number, const TCard &Card)
{
    FRList->SetCard(Card);
    FRList->SetCardNumber(Number);
    if (Card.CardType.DiscountType != 0) {
        for (const auto &fr : *FRList)
            for (auto &r : fr->Check->Rows) {
                if (r->Deleted || r->Product.Cod <= 0)
                    continue;
                // Prices are loaded for every live catalogue row, as the card may come after the
                // goods. A column price of zero leaves the row's price as it is.
                m_kassa.LoadProductPrices(r->Product);
                const Currency price = r->Product.DopPrice(Card.CardType.PriceNum);
                if (price > Currency())
                    r->SetPrice(price);
            }
    } else {
        FRList->SetDiscountProc(Card.CardType.DiscountProc);
    }
    FRList->SaveCheck(false);
    m_ui.ReloadCheckRows(nullptr);
    m_ui.ShowCheckInfo();
    m_ui.SetButtons();   // a card alone makes the receipt one to cancel
}
