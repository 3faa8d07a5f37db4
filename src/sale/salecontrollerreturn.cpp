// The receipt type, rows taken over from stored receipts, restaurant tables.
#include "sale/salecontroller.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/userrights.h"
#include "core/db/transaction.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "sale/saleui.h"

#include <stdexcept>

namespace {

// Relies on the enumeration keeping the correction types next to each other, from ctCorrectSale to
// ctCorrectBuyReturn.
bool isCorrectionType(TCheckType t)
{
    return t >= ctCorrectSale && t <= ctCorrectBuyReturn;
}

} // namespace

// Offers just the types that the register mode and the user's rights permit. A choice outside the
// list changes nothing, and an error puts the former type back.
void TSaleController::CheckTypeButtonClick()
{
    if (!FRList)
        return;
    const TCheckType before = FRList->CheckType();
    try {
        if (FRList->Closed)
            NewCheck(false, 0);
        CheckEditAllowed();
        const int mode = Options->KassaMode();
        // For kmSalesAndBuy, a user without the return right is offered sale and purchase; in
        // kmHoReCa the same user gets sale alone.
        const bool sales = mode == kmSales || mode == kmSalesAndBuy || mode == kmHoReCa;
        const bool buys = mode == kmBuy || mode == kmSalesAndBuy;
        const bool returns = UserHasRight(&TUser::ReturnCheck);
        std::vector<TCheckType> types;
        if (sales) {
            types.push_back(ctSale);
            if (returns)
                types.push_back(ctReturn);
        }
        if (buys) {
            types.push_back(ctBuy);
            if (returns)
                types.push_back(ctReturnBuy);
        }
        // Corrections depend on their own right and not on the return right; the one for a
        // purchase return also needs a mode that buys.
        if (UserHasRight(&TUser::CorrectionCheck)) {
            types.insert(types.end(), {ctCorrectSale, ctCorrectSaleReturn, ctCorrectBuy});
            if (buys)
                types.push_back(ctCorrectBuyReturn);
        }
        QStringList names;
        for (TCheckType t : types)
            names << CheckTypeDisplayName(t);
        const int chosen = m_ui.ChooseFromList(QStringLiteral("Выберите новый тип чека"), names);
        if (chosen < 0 || chosen >= int(types.size()))
            return;
        const TCheckType type = types[size_t(chosen)];
        // A correction starts a fresh receipt before its type is set and goes on in its own frame,
        // so the saving and the row reload below are skipped.
        if (isCorrectionType(type)) {
            FRList->NewCheck();
            FRList->SetCheckType(type);
            m_ui.ShowCorrectionFrame();
            return;
        }
        FRList->SetCheckType(type);
        FRList->SaveCheck(true);
        m_ui.ReloadCheckRows(nullptr);
        NewRow();
        m_ui.HideServiceMenu();
        m_ui.SetButtons();
        m_ui.ShowCheckInfo();
    } catch (const std::exception &e) {
        FRList->SetCheckType(before);
        m_ui.ShowMessageDialog(QStringLiteral("Ошибка смены типа чека: ") + QString::fromUtf8(e.what()));
    }
}

// Copies rows of a stored receipt and leaves the source in place. In mode 4 deferred receipts are
// refused, as they must move and not be copied.
void TSaleController::AddFromCheck()
{
    if (!FRList || !UserHasRight(&TUser::addFromCheck))
        return;
    if (FRList->Closed)
        NewCheck(false, 0);
    CheckEditAllowed();
    LoadFromCheck(4, false);
}

// Picks the source and decides whether it may be used; the overload taking a receipt does the
// copying without a dialog, so the batch runs can call it too.
void TSaleController::LoadFromCheck(int Mode, bool DeleteSource)
{
    if (!FRList)
        return;
    if (FRList->isReadOnly()) {
        ShowInfoMessage(QStringLiteral("Ошибка: Чек пробит или отправлен в ЕГАИС!\r\nНельзя добавлять новые строки в чек"),
                        true, true);
        return;
    }
    TCheck source;
    if (!m_ui.PickArhivCheck(source, Mode, -1))
        return;
    if (source.Status == csLayOff) {
        // What was already sent or paid belongs to the whole deferred receipt, so such a receipt
        // may be loaded only into an empty one.
        if (FRList->RowsCount() > 0 && (source.SendedEGAIS || source.SendedCRPT || source.Paid())) {
            ShowInfoMessage(QStringLiteral("Нельзя загрузить этот отложенный чек, так как в текущем чеке есть строки"),
                            true, true);
            return;
        }
        if (Mode != 3) {
            ShowInfoMessage(QStringLiteral("Нельзя загрузить этот отложенный чек! Используйте для работы с отложенными "
                                           "чеками кнопку Сервис - Из отложенных"),
                            true, true);
            return;
        }
    }
    LoadFromCheck(source, DeleteSource);
    m_ui.ReloadCheckRows(nullptr);
    m_ui.SetButtons();
    m_ui.ShowCheckInfo();
    NewRow();
}

// Copies live rows to the registers they belong to, takes over the header, then saves. It needs a
// list with at least one register, since the first serves as the fallback.
void TSaleController::LoadFromCheck(TCheck &Source, bool DeleteSource)
{
    Log().Info(QStringLiteral("Загрузка строк из другого чека: Сумма=") + Source.Summa().toString(2),
               QStringLiteral("LoadFromCheck"));
    TCheck *target = nullptr;
    for (const auto &r : Source.Rows) {
        if (r->Deleted)
            continue;
        TFR *fr = FRList->Count() == 1 ? (*FRList)[0] : FRList->GetFRonNumber(r->Product.GetFRNumber());
        if (!fr)
            fr = (*FRList)[0];
        auto copy = std::make_unique<TCheckRow>();
        copy->Assign(*r);
        // The copy becomes a new row at the end. Deleted rows count as well: with three rows, one
        // of them deleted, it gets number 4.
        copy->Cod = 0;
        copy->Order = int(fr->Check->Rows.size()) + 1;
        fr->Check->AddRow(copy.release());
        target = fr->Check.get();
    }
    // Without live rows in the source no target is set, and neither its header nor its payments
    // are taken.
    if (target) {
        target->RRN = Source.RRN;
        target->ParentCheckCod = Source.Cod;
        target->ParentCheckSumma = Source.Summa();
        target->ParentCheckSmena = Source.Smena;
        target->ContragentName = Source.ContragentName;
        target->ContragentINN = Source.ContragentINN;
        SetCheckSNO(*target, Source.SNO);
        // Sent flags and payments are carried over from a deferred receipt alone. Copying them
        // from an ordinary one would make the new sale look sent and paid.
        if (Source.Status == csLayOff) {
            target->SendedEGAIS = Source.SendedEGAIS;
            target->SendedCRPT = Source.SendedCRPT;
            target->FRPrinted = Source.FRPrinted;
            // What was taken from the buyer before the receipt was put aside
            // is not taken again.
            target->PayList = Source.PayList;
            for (const auto &p : target->PayList)
                if (p->Summa > Currency())
                    p->Paid = true;
            target->FromLayOff = true;
        }
    }
    // The sale and the deleted source in one transaction: a crash never
    // leaves the rows in both.
    db::Transaction tx(m_kassa.KassaDatabase);
    FRList->SaveCheck(false);
    FRList->RefreshDiscount();
    // A source with Cod 0 has no stored receipt to delete. If saving or the discount throws, this
    // line is not reached and the source stays.
    if (DeleteSource && Source.Cod > 0)
        m_kassa.DeleteCheck(Source.Cod);
    tx.commit();
}

void TSaleController::ChangeTable()
{
    if (Options->KassaMode() != kmHoReCa)
        return;
    m_ui.HideServiceMenu();
    m_ui.ShowTablesFrame();
}

// Other calls of NewCheck here pass false and 0; this one passes the table number, and the rows
// tab then replaces the table frame.
void TSaleController::SetTable(int N)
{
    NewCheck(true, N);
    m_ui.ShowRowsTab();
}
