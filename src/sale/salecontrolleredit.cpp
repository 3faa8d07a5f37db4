// Changes of the open sale: discounts, deleting rows, the opening mode.
#include "sale/salecontroller.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/userrights.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "sale/saleui.h"

#include <algorithm>

// Applies changes to the open receipt held in FRList: discounts and card removal, row deletion,
// goods picked or created by hand, and the bottle-opening mode. Several actions first call
// NewCheck when the receipt is closed, so they work on an open one. Goods are built up in the
// shared input row, Row, and then go to ProcessInputData or to the row editor. Changes to existing
// rows go through FRList, after which the row list is reloaded. SetDiscount with a null row
// addresses the whole receipt, where only the percentage kinds have an effect; ClearCard relies on
// that form.
void TSaleController::SetDiscount(TDiscountType Kind, TCheckRow *aRow, double Value)
{
    if (FRList->Closed)
        NewCheck(false, 0);
    auto display = [this] { ShowOnTablo(QStringLiteral("Сумма к оплате\r= ") + FRList->Summa().toString(2)); };
    if (!aRow) {
        if (Kind == dtDiscountProc || Kind == dtMarginProc)
            FRList->SetDiscountProc(Value);
        m_ui.ReloadCheckRows(nullptr);
        NewRow();
        display();
        return;
    }
    // Goods barred from discounts leave here before anything is changed, so the row also keeps its
    // DiscountType.
    if (aRow->Product.RestrictDiscount)
        return;
    switch (Kind) {
    case dtDiscountProc:
    case dtMarginProc:
        aRow->SetDiscountProc(Value);
        break;
    case dtDiscountSumma:
        // The percentage is cleared before the sum is set, and PreviewDiscount repeats this order
        // so that its figures match. With a full sum of 100, a Value of 150 gives a discount of
        // 100.
        aRow->SetDiscountProc(0);
        // Never more than the row's full sum.
        aRow->SetDiscountSumma(std::min(Currency::fromDouble(Value), aRow->FullSumma()));
        break;
    case dtMarginSumma:
        aRow->SetDiscountProc(0);
        aRow->SetDiscountSumma(Currency::fromDouble(Value));
        break;
    }
    aRow->DiscountType = Kind;
    FRList->RefreshDiscount();
    m_ui.ReloadCheckRows(nullptr);
    NewRow();
    display();
}

void TSaleController::ClearCard()
{
    if (!FRList || FRList->Closed)
        return;
    CheckEditAllowed();
    const TCard *card = FRList->Card();
    // Level 0 means there is no card or its type has no DiscountType, so there are no level prices
    // to take back and the loop is skipped.
    const int level = card && card->CardType.DiscountType != 0 ? card->CardType.PriceNum : 0;
    if (level > 0)
        for (const auto &fr : *FRList)
            for (auto &r : fr->Check->Rows) {
                if (r->Deleted || r->Product.Cod <= 0)
                    continue;
                // The goods' own prices as stored: a restored receipt's rows carry none.
                TProduct stored;
                // Goods that can't be loaded keep the price they have in the receipt.
                if (!m_kassa.LoadProduct(r->Product.Cod, stored))
                    continue;
                m_kassa.LoadProductPrices(stored);
                // Only a price the level set goes back: a price typed by hand stays.
                const Currency levelPrice = stored.DopPrice(level);
                // With a stored price of 100 and a level price of 90, a row at 90 goes back to
                // 100, while a row at 85 is left alone. A zero level price or a zero stored price
                // never triggers the change.
                if (levelPrice > Currency() && r->Price() == levelPrice && stored.Price > Currency()) {
                    r->SetPrice(stored.Price);
                    r->SetDiscountProc(r->DiscountProc());
                }
            }
    FRList->ClearDiscount();
    // The null row makes this a receipt-wide reset to 0 percent, which also reloads the rows and
    // updates the customer display. The receipt is known to be open here, so SetDiscount won't
    // start a new one.
    SetDiscount(dtDiscountProc, nullptr, 0);
    FRList->SaveCheck(false);
    m_ui.ShowCheckInfo();
    ShowInfoMessage(QStringLiteral("Отменена карта клиента"));
}

TSaleController::TDiscountPreview TSaleController::PreviewDiscount(TDiscountType Kind, const TCheckRow *aRow,
                                                                  double Value) const
{
    // Worked out on copies of the rows by the rows' own rules.
    TDiscountPreview preview;
    const bool proc = Kind == dtDiscountProc || Kind == dtMarginProc;
    if (!aRow) {
        // A percentage above 100 is ignored: with the receipt at 5, a Value of 120 previews as 5.
        preview.Proc = proc && Value <= 100 ? Value : FRList->DiscountProc();
        for (const auto &fr : *FRList)
            for (const auto &r : fr->Check->Rows) {
                if (r->Deleted)
                    continue;
                TCheckRow row;
                row.Assign(*r);
                if (proc && Value <= 100 && row.AdmitsDiscount())
                    row.SetDiscountProc(Value);
                // Rows that don't admit the discount still add the one they already carry, so the
                // total covers every row not deleted.
                preview.Summa += row.DiscountSumma();
            }
        return preview;
    }
    TCheckRow row;
    row.Assign(*aRow);
    // A restricted row skips the trial and reports its present discount, as SetDiscount would
    // leave it unchanged.
    if (!aRow->Product.RestrictDiscount) {
        if (proc) {
            row.SetDiscountProc(Value);
        } else {
            row.SetDiscountProc(0);
            row.SetDiscountSumma(Kind == dtDiscountSumma ? std::min(Currency::fromDouble(Value), row.FullSumma())
                                                         : Currency::fromDouble(Value));
        }
    }
    preview.Proc = row.DiscountProc();
    preview.Summa = row.DiscountSumma();
    return preview;
}

void TSaleController::DeleteRow(TCheckRow *aRow)
{
    if (!aRow)
        return;
    if (!UserHasRight(&TUser::DeleteRows)) {
        ShowInfoMessage(QStringLiteral("Ошибка: Вам запрещено удалять строки из чека!"), true, true);
        return;
    }
    // The right is checked first and the question comes last, so the cashier is asked only when
    // the deletion can go ahead.
    CheckEditAllowed();
    if (FRList->isCorrectionCheck()) {
        ShowInfoMessage(QStringLiteral("В чеке коррекции нельзя удалить строку. Отмените чек"), true, true);
        return;
    }
    if (!m_ui.AskYesNo(QStringLiteral("Удалить выбранную строку из чека?")))
        return;
    // Deleting the only row cancels the receipt instead of leaving it open and empty.
    if (FRList->RowsCount() == 1) {
        CancelCheck();
    } else {
        Log().Info(QStringLiteral("Удаление строки"), QStringLiteral("Check"));
        FRList->DeleteRow(aRow);
        m_ui.ReloadCheckRows(nullptr);
        ShowInfoMessage(QStringLiteral("Удалена строка чека"));
        ShowOnTablo(QStringLiteral("Сумма к оплате\r\n= ") + FRList->Summa().toString(2));
        NewRow();
    }
    m_ui.SetButtons();
    m_ui.ShowCheckInfo();
}

void TSaleController::AddFromHot() { addFromCatalogue(true, 0); }
void TSaleController::AddFromProduct() { addFromCatalogue(false, 0); }
void TSaleController::AddFromPLUList(int PluListCod) { addFromCatalogue(false, PluListCod); }

void TSaleController::addFromCatalogue(bool hot, int pluList)
{
    if (!Options->CanAddFromSprav())
        return;
    if (FRList->Closed)
        NewCheck(false, 0);
    CheckEditAllowed();
    // An existing input row is reused, so a barcode already entered in it survives; the picked
    // goods' first barcode only fills an empty one.
    if (!Row)
        Row = std::make_unique<TCheckRow>();
    TProduct picked;
    if (!m_ui.PickFromCatalogue(hot, pluList, picked) || picked.Cod <= 0)
        return;
    Row->Product.Assign(picked);
    Row->Product.Cod = picked.Cod;
    FillRowFromProduct(Row->Product);
    if (Row->Barcode.isEmpty() && !picked.Barcodes.isEmpty())
        Row->Barcode = picked.Barcodes.first();
    m_kassa.LoadProductAlcCodes(Row->Product, true);
    const TProduct &p = Row->Product;
    // These cases need a person to settle the price, so the row goes to the editor and
    // ProcessInputData isn't called here. A zero price opens the editor only if prices may be
    // edited and the goods aren't marked ZeroPrice; FreePrice or AlwaisEnterPrice opens it at any
    // price.
    if ((Row->Price().isZero() && Options->CanEditPrice() && !p.ZeroPrice) || p.FreePrice
        || Options->AlwaisEnterPrice()) {
        m_ui.ShowRowInfo(true);
        return;
    }
    ProcessInputData(Row->Barcode, true, true, false, false);
}

void TSaleController::OpenBottle()
{
    if (!Options->UseEGAIS() || !Options->UseOpenBottle())
        return;
    if (FRList->Closed)
        NewCheck(false, 0);
    // The mode belongs to the whole receipt, so it may be switched only while there are no rows,
    // in either direction.
    if (FRList->RowsCount() > 0) {
        ShowInfoMessage(QStringLiteral("Внимание!\r\nТекущий чек не пустой. Отмените чек для продолжения"), true, true);
        return;
    }
    // A second call acts as a toggle: returning to a sale needs no confirmation, entering the mode
    // does.
    if (FRList->CheckType() == ctOpenBottle) {
        FRList->SetCheckType(ctSale);
    } else {
        if (!m_ui.AskYesNo(QStringLiteral(
                "Внимание!\r\nКасса переключится в режим оформления ВСКРЫТИЯ АЛКОГОЛЯ.\r\nВы уверены?")))
            return;
        FRList->SetCheckType(ctOpenBottle);
        m_ui.ReloadCheckRows(nullptr);
    }
    FRList->SaveCheck(true);
    NewRow();
    m_ui.SetButtons();
    m_ui.ShowCheckInfo();
}

void TSaleController::NewProduct()
{
    if (!FRList || !Options->CanAddNewProduct() || !UserHasRight(&TUser::addProduct))
        return;
    if (FRList->Closed)
        NewCheck(false, 0);
    CheckEditAllowed();
    if (!Row)
        Row = std::make_unique<TCheckRow>();
    TProduct created;
    if (!m_ui.CreateProduct(created))
        return;
    try {
        // The code returned by the save must be in the card before its alcohol codes are saved.
        // The input row is filled only after both calls succeed, so an exception leaves its goods
        // as they were.
        created.Cod = m_kassa.SaveProduct(created, false);
        m_kassa.SaveProductAlcCodes(created);
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("NewProduct"));
        ShowInfoMessage(QStringLiteral("Ошибка сохранения товара: ") + QString::fromUtf8(e.what()), true, true);
        return;
    }
    // The card becomes the input row's goods, and the cashier finishes the
    // row in the row editor; a later scan of another code starts its own row.
    Row->Product.Assign(created);
    Row->Product.Cod = created.Cod;
    if (Row->Barcode.isEmpty() && !created.Barcodes.isEmpty())
        Row->Barcode = created.Barcodes.first();
    // A price already in the row is kept; only a zero one is filled from the new goods.
    if (Row->Price().isZero())
        FillRowFromProduct(Row->Product);
    if (!Row->Product.AlcCodes.isEmpty())
        Row->AlcCode = Row->Product.AlcCodes.first();
    m_ui.ShowRowInfo(Row->Product.FreePrice);
}

void TSaleController::GetDiscount(TCheckRow *aRow)
{
    if (!FRList)
        return;
    // Manual discount takes precedence over cards, but a user without the right to it falls
    // through to card selection if cards are in use. That branch ignores aRow.
    if (Options->UseManualDiscount() && UserHasRight(&TUser::ManualDiscount)) {
        m_ui.HideServiceMenu();
        m_ui.ShowDiscountFrame(aRow);
    } else if (Options->UseCards()) {
        const int cod = m_ui.PickDiscountCard();
        if (cod <= 0)
            return;
        TCard card;
        m_kassa.LoadCard(cod, card);
        SetCard(card.Number, card);
    }
}
