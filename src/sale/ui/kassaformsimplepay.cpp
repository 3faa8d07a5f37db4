// The simple payment choice: the method list on the service panel.
#include "sale/ui/kassaform.h"

#include "core/settings/options.h"
#include "fiscal/frlist.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaserviceframe.h"

void TKassaForm::ChoiceSimplePayTypes()
{
    if (!m_sale->FRList)
        return;
    ShowServiceMenu(TKassaServiceFrame::PayMethodsPage);
    ServiceMultiView->inputText.clear();
    ServiceMultiView->FillPayMethodsView(m_sale->FRList->PayList);
}

void TKassaForm::PayMethodsListViewItemClick(int Index)
{
    TFRList *list = m_sale->FRList.get();
    HideServiceMenu();
    if (!list || Index < 0 || Index >= list->PayList.Count())
        return;
    // A payment a terminal already took stays; the chosen method pays the rest.
    list->PayList.ClearPay(false);
    if (Index != 0 || !Options->UseChange() || list->CheckType() != ctSale) {
        TPay &pay = *list->PayList[Index];
        const Currency rest = list->Summa() - list->PayList.Summa();
        if (!pay.Paid && rest > Currency())
            pay.Summa += rest;
        m_sale->CloseCheck(false);
    } else {
        ChoicePayTypes(false, false);
    }
}

void TKassaForm::PayHardButtonClick()
{
    HideServiceMenu();
    ChoicePayTypes(true, false);
}
